/*
 * Reads and checks the answer file and matches typed text against its answers. readAnswerLine gets
 * the file's lines from keptLines, reads a number past the end as the last line, and refuses a
 * line that is not text. answerLineNumber is the one parser of a record's line field;
 * answerLineOf, acceptedAnswer and answerLinesUsedBy all go through it. Matching trims both sides,
 * lower-cases them unless case counts, and compares the typed text with each "|" alternative of
 * the answer.
 */
#include "stepengine/answers.h"

#include "platform/text.h"
#include "stepengine/keptlines.h"

#include <algorithm>

namespace stepengine {

namespace {
    // The cap on a parsed line number, so that a long run of digits cannot overflow int.
    // readAnswerLine then reads such a number as the file's last line.
    constexpr int kBeyondAnyFile = 1'000'000;
}

plat::Result<QString> readAnswerLine(const QString& answerFile, int n)
{
    const auto lines = keptLines(answerFile);
    if (!lines.ok())
        return lines.error();
    const QStringList& l = lines.value();
    // Only a number below 1 or a file with no kept lines fails here. Any larger number is clamped
    // below.
    if (n < 1 || l.isEmpty())
        return plat::Error { plat::err::InputPastEndOfFile,
            QStringLiteral("Answer line %1 is not in %2").arg(n).arg(answerFile) };
    // A number beyond the end reads on to the file's last line: banks are made against that
    // reading, and a bank may name its last line so.
    const qsizetype at = std::min<qsizetype>(n, l.size());
    if (!plat::isTextLine(l[at - 1]))
        return plat::Error { plat::err::FileIo,
            QStringLiteral("Answer line %1 of %2 is damaged: it is not text in the code page")
                .arg(at)
                .arg(answerFile) };
    return l[at - 1];
}

bool isAnswerFile(const QByteArray& bytes)
{
    const QStringList lines = plat::splitLines(plat::decodeGbk(bytes));
    // All three conditions must hold. The line-end test is made on the raw bytes, not on the
    // decoded text.
    return !lines.isEmpty() && plat::isAllTextLines(lines) && plat::endsAtLineEnd(bytes);
}

std::optional<int> answerLineNumber(const QString& field)
{
    int n = 0;
    bool anyDigit = false;
    for (QChar c : field) {
        if (c == u' ')
            continue;
        // Blanks may sit anywhere: " 1 2" gives 1, then 12. "1a" gives no number, and so does an
        // all-blank field, which leaves anyDigit false. The cap keeps n * 10 + 9 at most
        // 10,000,009, well within int.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        // Three digits in every bank; a longer run only has to stay out of every file's range.
        n = std::min(n * 10 + (c.unicode() - u'0'), kBeyondAnyFile);
    }
    if (!anyDigit)
        return std::nullopt;
    return n;
}

plat::Result<QString> answerLineOf(const QString& answerFile, const QString& field)
{
    const std::optional<int> n = answerLineNumber(field);
    // A non-number here is a success with the empty text, whereas acceptedAnswer treats it as a
    // failure.
    if (!n)
        return QString();
    return readAnswerLine(answerFile, *n);
}

QList<int> answerLinesUsedBy(const StepRecord& r)
{
    QList<int> used;
    const auto add = [&](Field f) {
        const QString field = r.text(f);
        // A field equal to kNoAnswerLine names no line at all.
        if (field == kNoAnswerLine)
            return;
        if (const std::optional<int> n = answerLineNumber(field); n && *n > 0)
            used << *n;
    };
    // Each line counts only when the record uses it: the preset when TextBox is non-zero, the hint
    // when one is placed, and the answer only for a Text action.
    if (plat::val(r.text(field::TextBox)) != 0)
        add(field::PresetLine);
    if (r.text(field::HintPlace) != kNoHint)
        add(field::HintLine);
    if (r.action().family == ActionKind::Text)
        add(field::AnswerLine);
    return used;
}

QString lineText(const QString& line) { return plat::mid(line, 4); }

plat::Result<QString> acceptedAnswer(const QString& answerFile, const QString& field)
{
    // Only the exact text "000" counts as the empty answer. " 000" parses to 0, which
    // readAnswerLine refuses as below 1.
    if (field == QStringLiteral("000"))
        return QString();
    const std::optional<int> number = answerLineNumber(field);
    if (!number)
        return plat::Error { plat::err::TypeMismatch,
            QStringLiteral("Answer line field is not a number: \"%1\"").arg(field) };
    const auto line = readAnswerLine(answerFile, *number);
    if (!line.ok())
        return line.error();
    return lineText(line.value());
}

std::pair<QString, std::optional<QString>> alternatives(const QString& answer)
{
    const qsizetype bar = answer.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return { answer, std::nullopt };
    return { answer.left(bar), answer.mid(bar + 1) };
}

QString normalised(const QString& text, bool keepCase)
{
    const QString t = plat::trimSpaces(text);
    return keepCase ? t : t.toLower();
}

bool matchesAnswer(const QString& typed, const QString& answer, bool keepCase)
{
    const QString t = normalised(typed, keepCase);
    const auto [first, second] = alternatives(answer);
    // Example: for the answer " Yes|ok" and the typed text "OK ", both sides become "ok" when case
    // does not count, so the second alternative matches.
    return t == normalised(first, keepCase) || (second && t == normalised(*second, keepCase));
}

QString printableAscii(const QString& text)
{
    QString kept;
    // The range leaves out the space (32) and DEL (127).
    for (QChar c : text)
        if (c.unicode() >= 33 && c.unicode() <= 126)
            kept += c;
    return kept;
}

} // namespace stepengine
