// The score sheet: the score and the number grid, every record it writes for a fixed and a
// random paper, the question texts, and its three ways on (review pass, wrong-question paper,
// home).

#include "exam/examrules.h"
#include "exam/frmchengji.h"
#include "examapp.h"
#include "exercise/frmtm.h"
#include "home/frmfengmian.h"
#include "home/homeflow.h"
#include "records/learnerrecords.h"
#include "support/testsupport.h"
#include "workspace/frmmain.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using examtest::ExamApp;

// Each test reads the sample module in SetUp, hands in a paper through handIn, then checks the
// sheet's widgets and the records it wrote.
class ChengjiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_SAMPLE_MODULE();
        app.readModule();
    }

    // A handed-in paper: fixed paper `paper`, or random paper 22 holding the sample's fixed paper
    // `paper`; questions 1..done completed.
    void handIn(int16_t studyMode, int paper, int done, const QString& startTime)
    {
        auto& st = app.st();
        paperLine = examtest::samplePaper(paper);
        st.StudyMode = studyMode;
        // Random paper: record 288891 gets four lines with the paper at index 2. SetNo 11 and
        // RecordNo 22 give StudyMode+SetNo = 19.
        if (studyMode == 8) {
            app.writeRecord(
                "288891", { examtest::samplePaper(0), examtest::samplePaper(1), paperLine, "" });
            st.SetNo = 11;
            st.RecordNo = 22;
        } else {
            // Fixed paper: SetNo and RecordNo are both the paper number, so paper 3 gives
            // StudyMode+SetNo = 3.
            st.SetNo = static_cast<int16_t>(paper);
            st.RecordNo = static_cast<int16_t>(paper);
        }
        home::InitShiTi(*app.sys, paperLine, st.StudyMode + st.SetNo);
        // The list file is "2888" plus two zero-padded digits of StudyMode+SetNo+50. Paper 3 gives
        // 53, so "288853"; a random paper gives 8+11+50 = 69, so "288869".
        st.QuestionListFile = app.sys->skinFile(
            QStringLiteral("2888%1").arg(st.StudyMode + st.SetNo + 50, 2, 10, QLatin1Char('0')));
        st.QuestionCount = 40;
        for (int i = 1; i <= 40; ++i)
            st.QuestionState(i) = i <= done ? 5 : 1;
        st.ExamStartTime = startTime;
        sheet().show();
        app.driver->advance(100);
    }
    exam::FrmChengji& sheet() { return app.sys->form<exam::FrmChengji>(); }
    // Each id is four characters, so from = 2 drops the first 8 characters and leaves the ids of
    // questions 3..40, the ones not done.
    QString wrongOf(int from) { return paperLine.mid(4 * from); }

    ExamApp app;
    // The handed-in paper's line of 4-character ids, used by wrongOf and the id checks.
    QString paperLine;
};

TEST_F(ChengjiTest, ScoreAndRecordsOfAFixedPaper)
{
    struct Case {
        int done;
        QString caption;
        QString best; // the history's best score: a decimal point only when needed
    };
    // Each done question is worth 2.5: 1 gives 2.5, 39 gives 97.5 and 40 gives 100.
    const Case cases[] = {
        { 0, "第4套得分：0分", "0" },
        { 1, "第4套得分：2.5分", "2.5" },
        { 39, "第4套得分：97.5分", "97.5" },
        { 40, "第4套得分：100分", "100" },
    };
    app.writeRecord("288863", { "0199" }); // the wrong-question book holds one id already
    // The companion of the book: the test expects one character per 4-character book id, with the
    // existing "T" kept first.
    app.writeRecord("288873", { "T" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        app.writeRecord("288892", {}); // every row at its default
        handIn(0, 3, c.done, "2026-12-10 09:00:00");
        auto& ui = sheet().ui();
        EXPECT_EQ(ui.Label1.caption(), c.caption);
        // The first number carries a picture, and the last is captioned "40" and drawn bold.
        EXPECT_EQ(ui.CmTNO[1].picture().isNull(), false);
        EXPECT_EQ(ui.CmTNO[40].caption(), "40");
        EXPECT_TRUE(ui.CmTNO[40].fontBold());
        // Paper 3's wrong questions, history row 3 (lines 10 to 12), the book.
        EXPECT_EQ(app.recordLines("182403"), QStringList { wrongOf(c.done) });
        const QStringList history = app.recordLines("288892");
        // Rows take three lines each, starting at index 3 × RecordNo: row 3 is indices 9..11, so
        // history has to reach at least index 92.
        ASSERT_GE(history.size(), 93);
        EXPECT_EQ(history[9], "2026-12-10 09:00:00");
        EXPECT_EQ(history[10], c.best);
        // Index 7 belongs to row 2, which scoring paper 3 must leave at its default.
        EXPECT_EQ(history[7], "0") << "other rows untouched";
        const QString book = app.recordLines("288863").value(0);
        EXPECT_TRUE(book.startsWith("0199"));
        // Every question from done+1 to 40 adds its id after the book's existing "0199".
        for (int i = c.done; i < 40; ++i)
            EXPECT_TRUE(book.contains(paperLine.mid(4 * i, 4)));
        EXPECT_EQ(app.recordLines("288873").value(0).size(), book.size() / 4);
        EXPECT_TRUE(app.recordLines("288873").value(0).startsWith("T"));
        // Scoring resets the start time to "-1", the value the best-score cases treat as answers
        // viewed.
        EXPECT_EQ(app.st().ExamStartTime, "-1");
        // Unloaded so the next case shows a fresh sheet that scores again.
        sheet().unload();
    }
}

TEST_F(ChengjiTest, RandomPaperWritesItsOwnRowAndWrongFile)
{
    app.writeRecord("288892", {});
    app.sys->setScreenRect(QRect(0, 0, 800, 600)); // the sheet fills the screen
    // Two of forty done on a random paper: 2 × 2.5 = 5.
    handIn(8, 5, 2, "2026-12-10 10:30:00");
    EXPECT_EQ(sheet().ui().Label1.caption(), "随机题得分：5分");
    // The wrong list is named from RecordNo 22, not from SetNo 11, as the next check on 182411
    // confirms.
    EXPECT_EQ(app.recordLines("182422"), QStringList { wrongOf(2) });
    const QStringList history = app.recordLines("288892");
    // Row 22 starts at index 3 × 22 = 66.
    EXPECT_EQ(history[66], "2026-12-10 10:30:00");
    EXPECT_EQ(history[67], "5");
    EXPECT_FALSE(QFileInfo::exists(app.recordFile("182411")));
    EXPECT_TRUE(
        testsupport::HeadlessDriver::saveRendering(sheet(), app.out("exam-scoresheet.png")));
    // The numbers show their questions' texts, without a picture name.
    app.driver->click(sheet().ui().CmTNO[2].control());
    const QString q2
        = exam::questionText(plat::readLines(app.st().QuestionListFile).valueOr({}).value(1));
    EXPECT_EQ(sheet().ui().LblTiMuYQ.caption(), "第2题： " + q2);
    EXPECT_FALSE(q2.startsWith("picture"));
    EXPECT_TRUE(testsupport::HeadlessDriver::saveRendering(
        sheet(), app.out("exam-scoresheet-question.png")));
}

TEST_F(ChengjiTest, BestScoreOnlyRisesAndViewedAnswersKeepIt)
{
    struct Case {
        QString stored, start;
        int done;
        QString best;
        QString time;
    };
    // The sheet is scored a little after midnight, in a new year.
    const QString start = "2026-12-31 23:10:00";
    // Traced: 30 done scores 75, which beats 50 but not 80. An equal 75 stays. "优" counts as 0, so
    // 2.5 wins. A start of "-1" keeps 10 although 40 done would score 100, and writes the clock's
    // time.
    const Case cases[] = {
        { "50", start, 30, "75", start },
        { "80", start, 30, "80", start },
        { "75", start, 30, "75", start }, // equal: unchanged
        { "优", start, 1, "2.5", start }, // not a number counts as 0
        { "10", "-1", 40, "10", "2027-01-01 00:00:05" }, // answers viewed: scored when, best kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " " + c.start.toStdString());
        QStringList history;
        for (int n = 1; n <= 93; ++n)
            history << (n == 5 ? c.stored : records::ExamHistory::defaultLine(n));
        app.writeRecord("288892", history);
        // The clock is set after the case's start, so the last case can tell the scoring time
        // apart from the start time.
        app.clock->setLocalNow(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
        handIn(0, 1, c.done, c.start);
        const QStringList after = app.recordLines("288892");
        EXPECT_EQ(after[4], c.best);
        EXPECT_EQ(after[3], c.time);
        sheet().unload();
    }
}

TEST_F(ChengjiTest, AChangedPaperLineFallsBackToTheExercisesIds)
{
    app.writeRecord("288892", {});
    // The random-paper file lost its lines after the paper began.
    handIn(8, 4, 0, "2026-12-10 12:00:00");
    // The record shrinks to one line after handIn, so the paper's line at index 2 no longer
    // exists.
    app.writeRecord("288891", { "0001" });
    sheet().unload();
    sheet().show();
    // With nothing done, the wrong list is the whole paper line kept at handIn, not anything read
    // back from the shrunken record.
    EXPECT_EQ(app.recordLines("182422"), QStringList { paperLine });
}

TEST_F(ChengjiTest, FlaggedQuestionsJoinTheFavouritesOnce)
{
    // Set before handIn because the favourite written next needs question 3's id.
    paperLine = examtest::samplePaper(2);
    app.writeRecord("288862", { paperLine.mid(8, 4) }); // question 3 is a favourite already
    app.writeRecord("288872", { "T" });
    auto& st = app.st();
    handIn(0, 2, 0, "2026-12-10 12:00:00");
    sheet().unload();
    // The states are bit sets: 4 marks done and 2 marks flagged, so 3 is flagged only and 7 is
    // flagged and done.
    st.QuestionState(3) = 3; // flagged, not done
    st.QuestionState(7) = 7; // flagged and done
    // Showing the sheet again scores the paper with the new flags.
    sheet().show();
    EXPECT_EQ(
        app.recordLines("288862"), QStringList { paperLine.mid(8, 4) + paperLine.mid(24, 4) });
    // The companion gains one "F" for the single new favourite.
    EXPECT_EQ(app.recordLines("288872"), QStringList { "TF" });
    // Question 3 is not done, so it is wrong; question 7 is done, so it is not.
    EXPECT_TRUE(app.recordLines("182402").value(0).contains(paperLine.mid(8, 4)));
    EXPECT_FALSE(app.recordLines("182402").value(0).contains(paperLine.mid(24, 4)));
}

TEST_F(ChengjiTest, ReviewPassKeepsTheMarksOfTheExamination)
{
    auto& st = app.st();
    handIn(0, 1, 10, "2026-12-10 12:00:00");
    st.QuestionState(12) = 3;
    // The review must reset this to question 1.
    st.CurrentQuestion = 9;
    app.driver->click(sheet().ui().Command1.control());
    // The driver advances 600 before the checks.
    app.driver->advance(600);
    EXPECT_FALSE(sheet().isLoaded());
    EXPECT_EQ(st.PanelMode, 2);
    EXPECT_EQ(st.PanelCanClose, 0);
    EXPECT_EQ(st.StudyMode, 0);
    EXPECT_EQ(st.RecordNo, 1);
    EXPECT_EQ(st.QuestionState(12), 3);
    // A question done in the examination stays done (state 5 or more).
    EXPECT_GE(st.QuestionState(5), 5);
    EXPECT_EQ(st.DoneBefore(5), "F");
    EXPECT_EQ(st.CurrentQuestion, 1);
    auto& tm = app.sys->form<exercise::FrmTm>();
    auto& main = app.sys->form<workspace::FrmMain>();
    EXPECT_TRUE(tm.visible());
    EXPECT_TRUE(main.visible());
    EXPECT_FALSE(tm.ui().TimeKS.enabled());
    // The panel's right edge lines up with the simulated window's right edge.
    EXPECT_DOUBLE_EQ(tm.left(), main.left() + main.width() - tm.width());
    // No countdown runs during the review.
    app.driver->advance(120000);
    EXPECT_EQ(st.MinutesLeft, 50);
}

TEST_F(ChengjiTest, WrongQuestionPaperFromIds0003And0105)
{
    auto& st = app.st();
    handIn(0, 1, 40, "2026-12-10 12:00:00");
    // Two 4-character ids, 0003 and 0105, in that order.
    app.writeRecord("182401", { "00030105" });
    app.writeRecord("288862", { "0105" }); // a favourite: flagged at the launch, kept at the end
    app.driver->click(sheet().ui().Command3.control());
    app.driver->advance(600);
    EXPECT_FALSE(sheet().isLoaded());
    EXPECT_EQ(st.StudyMode, 2);
    // A wrong-question paper is set 17, with study mode 2.
    EXPECT_EQ(st.SetNo, 17);
    EXPECT_EQ(st.RecordNo, 1);
    EXPECT_EQ(st.PanelMode, 2);
    EXPECT_EQ(st.QuestionCount, 2);
    EXPECT_EQ(*records::idText(st.QuestionIds(1)), "0003");
    EXPECT_EQ(*records::idText(st.QuestionIds(2)), "0105");
    EXPECT_EQ(st.QuestionState(1) & 2, 0);
    // Only 0105, the favourite, has flag bit 2 set.
    EXPECT_EQ(st.QuestionState(2) & 2, 2);
    EXPECT_EQ(st.DoneBefore(2), "F");
    const QStringList slot = plat::readLines(app.sys->skinFile("288869")).valueOr({});
    const QStringList unit0 = plat::readLines(app.sys->skinFile("288870")).valueOr({});
    const QStringList unit1 = plat::readLines(app.sys->skinFile("288871")).valueOr({});
    ASSERT_GE(slot.size(), 2);
    EXPECT_EQ(slot[0], unit0[2]);
    EXPECT_EQ(slot[1], unit1[4]);
    auto& tm = app.sys->form<exercise::FrmTm>();
    EXPECT_TRUE(tm.visible());
    // The paper holds only two questions, so number 3 is hidden.
    EXPECT_FALSE(tm.ui().CmTNO[3].visible());
    EXPECT_FALSE(tm.ui().TimeKS.enabled());
}

TEST_F(ChengjiTest, AnEmptyWrongListGivesANoticeAndTheSheetStays)
{
    // All forty questions done leaves the wrong list empty.
    handIn(0, 1, 40, "2026-12-10 12:00:00");
    QString prompt;
    // Records the notice text, and the notice is answered with true.
    app.answerBox(true, &prompt);
    app.driver->click(sheet().ui().Command3.control());
    EXPECT_FALSE(prompt.isEmpty());
    EXPECT_TRUE(sheet().visible());
    EXPECT_EQ(app.st().StudyMode, 0);
    EXPECT_FALSE(app.sys->form<exercise::FrmTm>().isLoaded());
}

// The paper's wrong-question record there but unreadable reads as no wrong questions: the sheet
// names the record instead of saying there is nothing to review, and stays.
TEST_F(ChengjiTest, AnUnreadableWrongListIsNamedNotCalledEmpty)
{
    handIn(0, 1, 3, "2026-12-10 12:00:00");
    QString prompt;
    {
        const testsupport::UnreadableRecord unreadable(QStringLiteral("182401"));
        app.answerBox(true, &prompt);
        app.driver->click(sheet().ui().Command3.control());
    }
    // The notice names the record's path.
    EXPECT_TRUE(prompt.contains(QStringLiteral("ksdata\\182401.mxy）无法读取")))
        << prompt.toStdString();
    EXPECT_FALSE(prompt.contains(QStringLiteral("没有"))) << prompt.toStdString();
    EXPECT_TRUE(sheet().visible());
    EXPECT_FALSE(app.sys->form<exercise::FrmTm>().isLoaded());
}

TEST_F(ChengjiTest, HomeOpensThePaperPage)
{
    handIn(0, 1, 3, "2026-12-10 12:00:00");
    app.driver->click(sheet().ui().Command2.control());
    EXPECT_FALSE(sheet().isLoaded());
    // Going home leaves deferred command 17, which the home window acts on after the next advance.
    EXPECT_EQ(app.st().DeferredCommand, 17);
    auto& home = app.sys->form<home::FrmFengmian>();
    EXPECT_TRUE(home.visible());
    app.driver->advance(100);
    EXPECT_TRUE(home.ui().PicKaCH.visible());
}

} // namespace
