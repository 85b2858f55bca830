// The examination's rules: candidate data, the identity-card filter, the progress bar, the
// countdown tick, the hand-in warning and the score sheet's arithmetic.

#include "exam/examrules.h"
#include "records/learnerrecords.h"

#include <gtest/gtest.h>

using namespace exam;

// seatNumber trims the entry, pads it with zeros and keeps its last two characters: " 5 " becomes
// "05", "123" becomes "23", and an empty entry becomes "00".
TEST(LoginRules, SeatNumberIsTheLastTwoOfZeroPaddedEntry)
{
    const std::pair<QString, QString> cases[] = {
        { "", "00" },
        { "7", "07" },
        { "123", "23" },
        { " 5 ", "05" },
        { "18", "18" },
    };
    for (const auto& [typed, seat] : cases)
        EXPECT_EQ(seatNumber(typed), seat) << typed.toStdString();
}

TEST(LoginRules, ShortIdCardEntriesAreCompletedFromTheFillerNumber)
{
    // An empty entry gets the whole filler number. A ten-digit entry gets the filler's last eight
    // characters in front, which makes the 18 of a full card. An 18-character entry stands as
    // typed.
    EXPECT_EQ(idCardNumber(""), kIdCardFiller);
    EXPECT_EQ(idCardNumber("1234567890"), kIdCardFiller.right(8) + "1234567890");
    EXPECT_EQ(idCardNumber("11010519491231002X"), "11010519491231002X");
    // The login's prefilled field and the filler used for short entries are two different
    // 18-character strings, so the filler is never taken for a candidate's own entry.
    EXPECT_NE(kIdCardFiller, kIdCardPrefill);
    EXPECT_EQ(kIdCardFiller.size(), 18);
    EXPECT_EQ(kIdCardPrefill.size(), 18);
}

// filterIdCard keeps digits and cuts the text at 18 characters. It keeps an X or x only as the
// 18th character, after 17 digits, and in the case it was typed. Full-width digits are dropped
// like any other character.
TEST(LoginRules, IdCardFilterKeepsDigitsAndTheCheckLetterOnlyLast)
{
    const std::pair<QString, QString> cases[] = {
        { "X", "" }, // a letter into an empty field
        { "x", "" },
        { "12345678901234567X", "12345678901234567X" }, // 17 present: accepted
        { "12345678901234567x", "12345678901234567x" }, // stays lower case
        { "1234567890123456X7", "12345678901234567" }, // not as 17th character
        { "12a3 4-5", "12345" }, // pasted text with other characters
        { "１２3", "3" }, // full-width digits from an input method are not digits here
        { "1234567890123456789", "123456789012345678" }, // at most 18
        { "123456789012345678X", "123456789012345678" },
    };
    for (const auto& [text, kept] : cases)
        EXPECT_EQ(filterIdCard(text), kept) << text.toStdString();
}

// The progress bar fills on the same tick at scale 1, 1.25 and 0.8.
TEST(LoginRules, ProgressBarIsFullOnTheSeventhTickAtEveryScale)
{
    for (const double scale : { 1.0, 1.25, 0.8 })
        EXPECT_EQ(progressFullTick(scale), 7) << scale;
}

// For study modes 2, 5, 9 and 20, the first tick stops the countdown and leaves the minutes as
// they were, so practice never hands in.
TEST(CountdownRules, PracticeStopsAtTheFirstTickWithoutChange)
{
    for (const int16_t mode : { 2, 5, 9, 20 }) {
        const CountdownTick t = countdownTick(mode, 50);
        EXPECT_TRUE(t.stop) << mode;
        EXPECT_EQ(t.minutesLeft, 50) << mode;
        EXPECT_FALSE(t.timeUp) << mode;
    }
}

// For modes 0 and 8, a tick takes off one minute. Only the step from 1 to 0 sets timeUp.
TEST(CountdownRules, ATickTakesAMinuteAndZeroHandsIn)
{
    struct Case {
        int16_t mode, before, after;
        bool timeUp;
    };
    const Case cases[] = {
        { 0, 50, 49, false },
        { 8, 49, 48, false },
        { 0, 25, 24, false },
        { 8, 1, 0, true },
    };
    for (const Case& c : cases) {
        const CountdownTick t = countdownTick(c.mode, c.before);
        EXPECT_FALSE(t.stop) << c.before;
        EXPECT_EQ(t.minutesLeft, c.after) << c.before;
        EXPECT_EQ(t.timeUp, c.timeUp) << c.before;
    }
}

// Each tick's minutes feed the next tick. The loop ends at the first timeUp, which comes after
// exactly 50 ticks from 50 minutes.
TEST(CountdownRules, FiftyTicksFromFiftyHandInOnTheLast)
{
    int16_t minutes = 50;
    int handedInAt = 0;
    for (int k = 1; k <= 50 && handedInAt == 0; ++k) {
        const CountdownTick t = countdownTick(0, minutes);
        minutes = t.minutesLeft;
        if (t.timeUp)
            handedInAt = k;
    }
    EXPECT_EQ(handedInAt, 50);
}

// Going by the cases, only states 1 and 5 on every question give the plain prompt. A single
// question at 0, 3, 4 or 7 brings the warning.
TEST(HandInRules, WarningByTheStatesOfTheFortyQuestions)
{
    const QString warning
        = QStringLiteral("您还有题目未做或仍处于标识状态！\r\n\r\n您是否确定交卷?");
    const QString plain = QStringLiteral("\r\n您是否确定交卷?");
    struct Case {
        const char* what;
        std::vector<std::pair<int, int16_t>> set; // on top of every question at `base`
        int16_t base;
        QString text;
    };
    const Case cases[] = {
        { "all shown, some done", { { 3, 5 }, { 40, 5 } }, 1, plain },
        { "all done", {}, 5, plain },
        { "one never shown", { { 17, 0 } }, 5, warning },
        { "one flagged, not done", { { 2, 3 } }, 1, warning },
        { "one flagged and done", { { 40, 7 } }, 5, warning },
        { "done but never visited", { { 9, 4 } }, 1, warning },
        { "nothing shown", {}, 0, warning },
    };
    for (const Case& c : cases) {
        core::PerQuestion<int16_t> states;
        for (int i = 1; i <= 40; ++i)
            states(i) = c.base;
        for (const auto& [q, s] : c.set)
            states(q) = s;
        // Index 41 is set to an unshown state to show that handInPrompt looks at questions 1 to 40
        // only.
        states(41) = 0; // beyond the paper: never tested
        EXPECT_EQ(handInPrompt(states), c.text) << c.what;
    }
}

namespace {
// Builds forty four-digit ids counting up from `first`, with no separators. paperOf(101) is
// "01010102…0140", 160 characters long.
QString paperOf(int first)
{
    QString line;
    for (int i = 0; i < 40; ++i)
        line += QStringLiteral("%1").arg(first + i, 4, 10, QLatin1Char('0'));
    return line;
}
}

// Each completed question is worth 2.5 points: 39 done gives 97.5. Whole scores print without a
// decimal point, as "0" and "100".
TEST(ScoreRules, ScoreTextByCompletedCount)
{
    struct Case {
        int done; // questions 1..done completed
        QString score;
    };
    for (const Case& c :
        { Case { 0, "0" }, Case { 1, "2.5" }, Case { 39, "97.5" }, Case { 40, "100" } }) {
        core::PerQuestion<int16_t> states;
        for (int i = 1; i <= 40; ++i)
            states(i) = i <= c.done ? 5 : 1;
        // A done state at 41 must not raise the score above 100.
        states(41) = 5; // beyond the paper: never counted
        const PaperResult r = scorePaper(states);
        EXPECT_EQ(records::scoreText(r.score), c.score);
        EXPECT_EQ(r.done[1], c.done >= 1);
        EXPECT_EQ(r.done[40], c.done == 40);
    }
}

// States 7 and 6 count as done and state 3 does not, so 39 of 40 gives 97.5.
TEST(ScoreRules, FlaggedAndDoneCountsFlaggedNotDoneDoesNot)
{
    core::PerQuestion<int16_t> states;
    for (int i = 1; i <= 40; ++i)
        states(i) = 5;
    states(2) = 7; // flagged and done
    states(3) = 3; // flagged, not done
    states(4) = 6; // done, flagged, never visited
    const PaperResult r = scorePaper(states);
    EXPECT_FALSE(r.done[3]);
    EXPECT_TRUE(r.done[2] && r.done[4]);
    EXPECT_DOUBLE_EQ(r.score, 97.5);
}

// A 160-character line of digits is kept as it is. A line of 156 characters, an empty line, or one
// with a letter at index 8 is rebuilt from the exercise's ids.
TEST(ScoreRules, AShortPaperLineIsReplacedByTheExercisesIds)
{
    core::PerQuestion<QString> ids;
    for (int i = 1; i <= 40; ++i)
        ids(i) = QString::number(200 + i); // numbers as the question-set builder keeps them
    const QString full = paperOf(101);
    EXPECT_EQ(paperIdLine(full, ids), full);
    EXPECT_EQ(paperIdLine(full.left(156), ids), paperOf(201));
    EXPECT_EQ(paperIdLine("", ids), paperOf(201));
    EXPECT_EQ(paperIdLine(QString(full).replace(8, 1, "x"), ids), paperOf(201));
    ids(5) = "";
    ids(6) = "12345"; // not an id: never another question's
    // Question 5's empty id and question 6's five-digit id each leave four blanks. Together these
    // are the eight spaces at index 16 to 23.
    EXPECT_EQ(paperIdLine("", ids), paperOf(201).replace(16, 8, QString(8, ' ')));
}

// In mode 0 the caption numbers the paper as set + 1, so set 3 reads "第4套". Mode 8 names the
// random paper whatever its set.
TEST(ScoreRules, CaptionNamesThePaperOrTheRandomPaper)
{
    EXPECT_EQ(scoreCaption(0, 3, 97.5), "第4套得分：97.5分");
    EXPECT_EQ(scoreCaption(0, 0, 0), "第1套得分：0分");
    EXPECT_EQ(scoreCaption(8, 11, 100), "随机题得分：100分");
}

TEST(ScoreRules, QuestionTextSkipsThePictureName)
{
    // The leading code is skipped, and so is a picture name that follows it. A text of only the
    // four-character code leaves nothing.
    EXPECT_EQ(questionText("010303打开文件|然后保存"), "打开文件|然后保存");
    EXPECT_EQ(questionText("0103 3pictureqp0001将图片旋转"), "将图片旋转");
    EXPECT_EQ(questionText("0103"), "");
}
