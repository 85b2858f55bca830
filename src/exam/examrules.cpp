/*
 * Implements the examination rules as plain functions over text, numbers and question states, with
 * no windows or stored state. Login entries are padded and filtered, the progress bar's last tick
 * is counted, and the countdown decides each minute whether to stop, count down or hand in. The
 * hand-in prompt, the paper id line and the score all read question states through
 * core::QuestionFlags, while ids and score text go through the records module.
 */
#include "exam/examrules.h"

#include "core/exercisemodes.h"
#include "platform/text.h"
#include "records/idlist.h"
#include "records/learnerrecords.h"
#include "stepengine/questionline.h"

#include <cmath>

namespace exam {

QString seatNumber(const QString& typed)
{
    return plat::right(QStringLiteral("00") + plat::trimSpaces(typed), 2);
}

QString idCardNumber(const QString& typed)
{
    // Example: the entry "1234" gives the filler's last 14 characters followed by "1234"; an entry
    // of 18 or more characters keeps its own last 18.
    return plat::right(kIdCardFiller + plat::trimSpaces(typed), kIdCardLength);
}

QString filterIdCard(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (kept.size() >= kIdCardLength)
            break;
        const bool digit = c >= u'0' && c <= u'9';
        // The X test uses the count already kept, not the input position, so an X is accepted only
        // after 17 kept digits; in "12X" the X is dropped.
        const bool checkDigit = (c == u'X' || c == u'x') && kept.size() == kIdCardLength - 1;
        if (digit || checkDigit)
            kept += c;
    }
    return kept;
}

int progressFullTick(double scaleX)
{
    double width = kProgressStart;
    const double track = kProgressTrack * scaleX;
    int tick = 0;
    // The bar grows by at least 1500 x ScaleX a tick, so this ends for any positive scale.
    while (width <= track && tick < 1000) {
        ++tick;
        width += kProgressStep * scaleX;
    }
    return tick;
}

CountdownTick countdownTick(int16_t studyMode, int16_t minutesLeft)
{
    CountdownTick t;
    // Outside a paper mode the tick reports a stop and leaves the minutes as they are.
    if (!core::isPaper(core::studyModeOf(studyMode))) {
        t.stop = true;
        t.minutesLeft = minutesLeft;
        return t;
    }
    t.minutesLeft = static_cast<int16_t>(minutesLeft - 1);
    // Example: one minute left gives 0 and timeUp.
    t.timeUp = t.minutesLeft == 0;
    return t;
}

bool questionOpen(core::QuestionFlags state) { return !state.visited() || state.flagged(); }

QString handInPrompt(const core::PerQuestion<int16_t>& states)
{
    bool open = false;
    // Once a question is open, the short-circuit skips the remaining questions.
    for (int i = 1; i <= kPaperQuestions; ++i)
        open = open || questionOpen(core::QuestionFlags(states(i)));
    if (open)
        return QStringLiteral("您还有题目未做或仍处于标识状态！\r\n\r\n您是否确定交卷?");
    return QStringLiteral("\r\n您是否确定交卷?");
}

bool isPaperLine(const QString& line)
{
    if (line.size() != 4 * kPaperQuestions)
        return false;
    // plat::mid is 1-based, so question i's id starts at 4i - 3: 1, 5, 9 and so on.
    for (int i = 1; i <= kPaperQuestions; ++i)
        if (!records::isIdText(plat::mid(line, 4 * i - 3, 4)))
            return false;
    return true;
}

QString paperIdLine(const QString& fileLine, const core::PerQuestion<QString>& exerciseIds)
{
    if (isPaperLine(fileLine))
        return fileLine;
    // An exercise id is kept as text or as its number ("3" for 0003); a missing one keeps its
    // place blank, so the later ids stay at their questions.
    QString line;
    for (int i = 1; i <= kPaperQuestions; ++i) {
        line += records::idText(exerciseIds(i)).value_or(QStringLiteral("    "));
    }
    return line;
}

PaperResult scorePaper(const core::PerQuestion<int16_t>& states)
{
    PaperResult r;
    for (int i = 1; i <= kPaperQuestions; ++i) {
        // Index 0 of done is unused. Example: 30 completed questions score 75.
        r.done[i] = core::QuestionFlags(states(i)).done();
        if (r.done[i])
            r.score += 2.5;
    }
    return r;
}

QString scoreCaption(int16_t studyMode, int16_t setNo, double score)
{
    if (core::studyModeOf(studyMode) == core::StudyMode::RandomPaper)
        return QStringLiteral("随机题得分：") + records::scoreText(score) + QStringLiteral("分");
    // SetNo counts from 0, so set 0 is shown as 第1套.
    return QStringLiteral("第") + QString::number(setNo + 1) + QStringLiteral("套得分：")
        + records::scoreText(score) + QStringLiteral("分");
}

QString questionText(const QString& line) { return stepengine::readQuestionLine(line, false).text; }

} // namespace exam
