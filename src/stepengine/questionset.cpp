/*
 * Builds the step-line index of a question file and assembles a custom question set from
 * four-character question ids. firstStepLines adds up each question's step count to find where its
 * steps start. stepLinesOfSet expands that into every step line of the first count questions.
 * buildSlot splits the ids, reads each unit's whole-unit question and step files once through the
 * given reader, and copies each accepted question's line and its step lines into the slot's two
 * files. Every refused id is recorded with why and which file lacks it. The second overload
 * supplies a reader of the data folder's ".mxy" files.
 */
#include "stepengine/questionset.h"

#include "core/exercisemodes.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "stepengine/steprecord.h"

#include <QFile>
#include <QHash>

namespace stepengine {

QList<int> firstStepLines(const QStringList& questionLines)
{
    // table[q - 1] is question q's first step line and table[q] the line after its last step. For
    // example, step counts 3 and 2 give {1, 4, 6}. The table stops at the first blank question
    // line or once it holds kMaxSetQuestions entries.
    QList<int> table { 1 };
    for (const QString& line : questionLines) {
        if (plat::trimSpaces(line).isEmpty() || table.size() >= kMaxSetQuestions)
            break;
        table.append(table.last() + stepCountOfQuestionLine(line));
    }
    return table;
}

QList<int> stepLinesOfSet(const QStringList& questionLines, int count)
{
    const QList<int> table = firstStepLines(questionLines);
    QList<int> lines;
    // The q < table.size() bound keeps a count larger than the indexed questions from reading past
    // the table.
    for (int q = 1; q <= count && q < table.size(); ++q) {
        const int steps = questionStepCount(table[q - 1], table[q], questionLines[q - 1]);
        for (int s = 1; s <= steps; ++s)
            lines << stepLineNumber(table[q - 1], s);
    }
    return lines;
}

namespace {
    // A unit's own files are those its whole-unit practice opens.
    const int kWholeUnitSlot = core::codeOf(core::StudyMode::WholeUnit);

    // A unit's two files, read once per build.
    struct UnitFiles {
        bool readable = false;
        bool questionsRead = false;
        QList<QByteArray> questions;
        QList<int> firstLines; // firstLines[q - 1]: step line of question q's first step
        QList<int> stepCounts;
        QList<QByteArray> steps;
    };

    UnitFiles readUnit(const UnitFileReader& read, int unit)
    {
        UnitFiles u;
        const std::optional<QByteArray> questions
            = read(questionFileName(kWholeUnitSlot + unit, 0));
        const std::optional<QByteArray> steps = read(stepFileName(kWholeUnitSlot + unit, 0));
        // questionsRead is kept apart from readable so that a refusal can name the file that
        // failed: the step file when the questions were read, the question file otherwise.
        u.questionsRead = questions.has_value();
        if (!questions || !steps)
            return u;
        u.readable = true;
        u.questions = byteLines(*questions);
        u.steps = byteLines(*steps);
        // First lines and counts are computed for every question line, blank ones included.
        // buildSlot refuses a blank question later.
        int first = 1;
        for (const QByteArray& line : u.questions) {
            const int count = stepCountOfQuestionLine(plat::decodeGbk(line));
            u.firstLines.append(first);
            u.stepCounts.append(count);
            first += count;
        }
        return u;
    }

    bool isDigits(const QString& s)
    {
        for (const QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        return !s.isEmpty();
    }
}

BuiltSlot buildSlot(const QString& ids, const UnitFileReader& read)
{
    BuiltSlot slot;
    QHash<int, UnitFiles> units;
    // Only whole four-character groups are taken as ids. For "01020", the id is "0102" and the
    // leftover "0" is refused after the loop.
    const qsizetype whole = ids.size() / 4;
    for (qsizetype i = 0; i < whole; ++i) {
        const QString id = ids.mid(i * 4, 4);
        auto reject = [&](const QString& why, const QString& lacking = {}) {
            slot.rejected << SkippedId { id, why, lacking };
        };
        // Once the set is full, each later id is still refused by name, so the caller sees every
        // id that was left out.
        if (slot.ids.size() >= kMaxSetQuestions) {
            reject(QStringLiteral("more than %1 questions").arg(kMaxSetQuestions));
            continue;
        }
        if (!isDigits(id)) {
            reject(QStringLiteral("not a question id"));
            continue;
        }
        // Example: "0312" is unit 3, question 12. "2001" (unit 20) and "0100" (question 0) are
        // refused.
        const int unit = id.left(2).toInt();
        const int question = id.mid(2).toInt();
        if (unit > 19 || question < 1) {
            reject(QStringLiteral("no such unit or question"));
            continue;
        }
        auto it = units.find(unit);
        // A unit's files are read on its first id only. Later ids of that unit reuse the result, a
        // failed read included. An id given twice is copied twice.
        if (it == units.end())
            it = units.insert(unit, readUnit(read, unit));
        const UnitFiles& u = *it;
        const QString questionFile = questionFileName(kWholeUnitSlot + unit, 0);
        const QString stepFile = stepFileName(kWholeUnitSlot + unit, 0);
        if (!u.readable) {
            reject(QStringLiteral("the unit's files cannot be read"),
                u.questionsRead ? stepFile : questionFile);
            continue;
        }
        if (question > u.questions.size()
            || plat::trimSpaces(plat::decodeGbk(u.questions[question - 1])).isEmpty()) {
            reject(QStringLiteral("the unit has no such question"), questionFile);
            continue;
        }
        const int first = u.firstLines[question - 1];
        const int count = u.stepCounts[question - 1];
        if (count < 1) {
            reject(QStringLiteral("the question names no step"), questionFile);
            continue;
        }
        // first + count - 1 is the question's last step line. With first 10 and count 3, the step
        // file needs at least 12 lines.
        if (first + count - 1 > u.steps.size()) {
            reject(QStringLiteral("the question's step lines are missing"), stepFile);
            continue;
        }
        // "\r\n" follows every copied line, so both built files end at a line end. from records
        // the unit and step span each accepted id came from.
        slot.questionFile += u.questions[question - 1] + "\r\n";
        for (int line = first; line < first + count; ++line)
            slot.stepFile += u.steps[line - 1] + "\r\n";
        slot.ids << id;
        slot.from << StepSpan { unit, first, count };
    }
    if (ids.size() % 4 != 0)
        slot.rejected << SkippedId { ids.mid(whole * 4),
            QStringLiteral("not a whole question id") };
    return slot;
}

BuiltSlot buildSlot(const QString& dataDir, const QString& ids)
{
    return buildSlot(ids, [&](const QString& name) -> std::optional<QByteArray> {
        QFile f(plat::resolvePath(dataDir + name + QStringLiteral(".mxy")));
        // A file that is too large is treated like one that cannot be opened: the reader gives
        // nothing, and buildSlot refuses the unit's ids.
        if (f.size() > plat::kMaxDataFileBytes || !f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    });
}

} // namespace stepengine
