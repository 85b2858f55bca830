// The home window's paper panel on the sample module (10 fixed papers): the cards the refresh
// fills, the paper tab's choice of list, the lists, starting a paper, generating, deleting and
// practising the wrong questions of a paper.

#include "core/errorreport.h"
#include "exam/frmlogon.h"
#include "exercise/frmtm.h"
#include "home/homecommands.h"
#include "home/homefixture.h"
#include "home/homeflow.h"
#include "home/paperpanel.h"
#include "platform/status.h"
#include "platform/text.h"
#include "records/learnerrecords.h"
#include "records/recordio.h"
#include "shell/bankcheck.h"
#include "stepengine/steprecord.h"
#include "workspace/frmmain.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::SampleHome;

// Builds the path of an output file, such as a saved rendering, in the test output folder.
QString out(const QString& name) { return testsupport::outputDir() + QStringLiteral("/") + name; }

// Joins `count` consecutive numbers as four-digit zero-padded ids, two digits of unit and two of
// question. For example, idsFrom(101, 2) gives "01010102", and idsFrom(1, 7) gives the 28
// characters "0001" to "0007".
QString idsFrom(int first, int count = 40)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("%1").arg(first + i, 4, 10, QLatin1Char('0'));
    return s;
}

class PaperPanelTest : public ::testing::Test {
protected:
    // Every test needs the generated sample module. The records folder is made here because the
    // fixture's copy of the program has no ksdata folder, and writeRecord would otherwise have
    // nowhere to write.
    void SetUp() override
    {
        ASSERT_SAMPLE_MODULE();
        QDir().mkpath(h.dir.path() + QStringLiteral("/ksdata"));
    }
    // Writes a learner record under ksdata as name + ".mxy" and fails the test at once if the
    // write does not succeed.
    void writeRecord(const QString& name, const QStringList& lines)
    {
        ASSERT_TRUE(plat::writeLines(h.recordFile(name), lines).ok());
    }
    // Raw bytes of a record file, used to check that an action left the file byte for byte as it
    // was.
    QByteArray bytes(const QString& name) { return testsupport::readFile(h.recordFile(name)); }
    // A history of `lines` lines: row r holds time "2026-0m-dd 10:0r:33" and score `best(r)`.
    void writeHistory(int lines, const std::function<QString(int)>& best)
    {
        // Each paper row takes three lines: the time on n % 3 == 1, the score on n % 3 == 2 and
        // "E" on n % 3 == 0. For example, 60 lines fill rows 0 to 19, and row 2 gets day 03 at
        // minute 02.
        QStringList l;
        for (int n = 1; n <= lines; ++n) {
            const int r = (n - 1) / 3;
            l << (n % 3 == 1 ? QStringLiteral("2026-11-%1 10:%2:33")
                                   .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                                   .arg(r, 2, 10, QLatin1Char('0'))
                    : n % 3 == 2 ? best(r)
                                 : QStringLiteral("E"));
        }
        writeRecord(QStringLiteral("288892"), l);
    }
    // `count` random papers 20.. (the sample's fixed papers 0.. over again) with their wrong
    // files (paper 20 + k: k + 1 ids from 0101 on) and history rows.
    void writeRandomPapers(int count)
    {
        // The sample's fixed paper list; its paper lines start at index 2, which the `2 + k % 10`
        // below depends on.
        const QStringList fixed = plat::readLines(h.dataFile("288891.mxy")).valueOr({});
        QStringList papers;
        for (int k = 0; k < count; ++k) {
            papers << fixed.value(2 + k % 10);
            // "18%1" with 24 gives the prefix "1824", so paper k's wrong file is 1824(20 + k) and
            // holds k + 1 ids starting at 0101 + k. For k = 2 that is 182422 with "010301040105",
            // three ids.
            writeRecord(QStringLiteral("18%1").arg(24) + QString::number(20 + k),
                { idsFrom(101 + k, k + 1) });
        }
        // The list ends with an empty line.
        papers << QString();
        writeRecord(QStringLiteral("288891"), papers);
        // 93 lines cover rows 0 to 30, so every random row 20 + k has a time, and row r's score is
        // r itself.
        writeHistory(93, [](int r) { return QString::number(r); });
    }
    void show()
    {
        h.home().show();
        // The papers tab opens the list that matches the history, not a fixed one, so each test
        // reads the shown rows rather than assuming which list is up.
        h.click(5); // the start page's papers button: the paper tab
    }
    home::PaperPanelUi& panel()
    {
        // The panel is looked up again on each call and not cached, because h.restart() replaces
        // the whole system and its forms.
        home::PaperPanelUi* p = home::paperPanel(*h.sys);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    QList<int> shownRows()
    {
        QList<int> rows;
        // Across all 30 rows, a card's picture, its start button 70 + r, its wrong-practice label
        // and its time label must be shown or hidden together. The rows whose cards are shown are
        // returned.
        for (int r = 0; r < 30; ++r) {
            const bool card = panel().ImgShiJuan[r].visible();
            EXPECT_EQ(h.button(70 + r).visible(), card) << r;
            EXPECT_EQ(panel().LblShiJuanCCC[r].visible(), card) << r;
            EXPECT_EQ(panel().LblShiJuanTime[r].visible(), card) << r;
            if (card)
                rows << r;
        }
        return rows;
    }

    SampleHome h;
};

TEST_F(PaperPanelTest, CardsShowTitleTimeBestScoreAndWrongCount)
{
    // The history has rows 0 to 19 only; row 2's best score is 82.5 and every other row's is 0.
    writeHistory(60, [](int r) { return r == 2 ? QStringLiteral("82.5") : QStringLiteral("0"); });
    writeRecord("182402", { idsFrom(1, 7) });
    // Thirty characters are seven whole four-character ids and two left over. The card below still
    // shows (7), and the leftover alone makes the one report checked at the end.
    writeRecord("182401", { QString(30, '1') });
    show();
    auto& p = panel();
    // The sprint list is rows 0 to 3, so row 3 is the last one shown.
    EXPECT_EQ(h.home().LastSprintRow, 3);
    EXPECT_EQ(p.LblShiJuanBiao[0].caption(), "冲刺试卷一");
    EXPECT_EQ(p.LblShiJuanBiao[3].caption(), "冲刺试卷四");
    EXPECT_EQ(p.LblShiJuanBiao[4].caption(), "模拟试卷一");
    EXPECT_EQ(p.LblShiJuanBiao[9].caption(), "模拟试卷六");
    EXPECT_EQ(p.LblShiJuanBiao[20].caption(), "随机试卷一");
    EXPECT_EQ(p.LblShiJuanTime[2].caption(), "最后考试时间：2026-11-03 10:02");
    // Row 25 lies past the 20 rows that 60 history lines describe, so it shows the not-yet-taken
    // text.
    EXPECT_EQ(p.LblShiJuanTime[25].caption(), "最后考试时间：您还未考试！"); // beyond 60 lines
    EXPECT_EQ(p.LblShiJuanScore[2].caption(), "82.5");
    EXPECT_EQ(p.LblShiJuanScore[25].caption(), "0");
    EXPECT_EQ(p.LblShiJuanCuoTi[2].caption(), "(7)");
    EXPECT_EQ(p.LblShiJuanCuoTi[1].caption(), "(7)");
    EXPECT_EQ(p.LblShiJuanCuoTi[0].caption(), "(0)");
    // Fixed papers cannot be deleted: row 3's delete label is empty, while random row 20's has
    // text.
    EXPECT_EQ(p.LblShiJuanDel[3].caption(), "");
    EXPECT_EQ(p.LblShiJuanDel[20].caption(), "删除试卷");
    EXPECT_EQ(shownRows(), (QList<int> { 0, 1, 2, 3 }));
    EXPECT_FALSE(h.button(28).enabled());
    // Every card of the list lies inside the panel, each label on its card.
    for (int r = 0; r <= 3; ++r) {
        const auto& card = p.ImgShiJuan[r];
        EXPECT_LE(card.top() + card.height(), h.ui().PicKaCH.height()) << r;
        for (auto* l : { &p.LblShiJuanBiao[r], &p.LblShiJuanCuoTi[r], &p.LblShiJuanScore[r] })
            EXPECT_LE(l->left() + l->width(), card.left() + card.width()) << r;
    }
    EXPECT_TRUE(testsupport::HeadlessDriver::saveRendering(h.home(), out("paperpanel-sprint.png")));
    // Only the line that is not whole ids is reported.
    ASSERT_EQ(h.reports.size(), 1) << h.reports.join('\n').toStdString();
    EXPECT_TRUE(h.reports[0].contains("182401"));
}

TEST_F(PaperPanelTest, PaperTabOpensTheMockListOnlyWhenEverySprintRowPassed)
{
    struct Case {
        const char* what;
        QString row2;
        QString row0;
        QList<int> rows;
    };
    const Case cases[] = {
        { "75 passes", "75", "0", { 4, 5, 6, 7, 8, 9 } },
        { "74.5 fails", "74.5", "100", { 0, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        // 90 lines cover rows 0 to 29. Rows 1 and 3 score 90, row 0 and row 2 take the case's
        // values, and the rest score 0.
        writeHistory(90, [&](int r) {
            return r == 0 ? c.row0 : r == 2 ? c.row2 : r <= 3 ? QStringLiteral("90") : QString("0");
        });
        // The history is read when the program starts, so each case restarts before showing the
        // home window.
        h.restart();
        show();
        // Row 2 at 75 opens the mock list (rows 4 to 9) even with row 0 at 0. Row 2 at 74.5 keeps
        // the sprint list (rows 0 to 3) even with row 0 at 100.
        EXPECT_EQ(shownRows(), c.rows) << c.what;
    }
    EXPECT_TRUE(testsupport::HeadlessDriver::saveRendering(h.home(), out("paperpanel-mock.png")));
}

TEST_F(PaperPanelTest, RandomPageAndRandomListWithAndWithoutPapers)
{
    show();
    auto& p = panel();
    // Button 30 opens the random page: no cards, only its picture and button 21.
    h.click(30);
    EXPECT_TRUE(shownRows().isEmpty());
    EXPECT_TRUE(p.ImgSuiJi.visible());
    EXPECT_TRUE(h.button(21).visible());
    EXPECT_TRUE(
        testsupport::HeadlessDriver::saveRendering(h.home(), out("paperpanel-randompage.png")));
    // Button 31 opens the random list. With no random paper, it shows the no-history label and
    // hides the random page's picture and button.
    h.click(31);
    EXPECT_TRUE(shownRows().isEmpty());
    EXPECT_TRUE(p.LblNoHis.visible());
    EXPECT_FALSE(p.ImgSuiJi.visible());
    EXPECT_FALSE(h.button(21).visible());
    EXPECT_TRUE(
        testsupport::HeadlessDriver::saveRendering(h.home(), out("paperpanel-norandom.png")));

    // Three random papers occupy rows 20 to 22. A restart is needed so the home window reads the
    // new list.
    writeRandomPapers(3);
    h.restart();
    show();
    h.click(31);
    EXPECT_EQ(shownRows(), (QList<int> { 20, 21, 22 }));
    EXPECT_FALSE(panel().LblNoHis.visible());
    // Row 22 is paper k = 2, whose wrong file writeRandomPapers filled with three ids.
    EXPECT_EQ(panel().LblShiJuanCuoTi[22].caption(), "(3)");
    EXPECT_TRUE(testsupport::HeadlessDriver::saveRendering(h.home(), out("paperpanel-random.png")));
}

TEST_F(PaperPanelTest, StartingAPaperLoadsItsSlotAndOpensTheLoginWithoutWritingRecords)
{
    // The history and the list are taken after these writes, so any change that starting a paper
    // makes would show up in the comparisons at the end.
    writeRandomPapers(3);
    const QByteArray history = bytes("288892");
    const QStringList paperFile = plat::readLines(h.dataFile("288891.mxy")).valueOr({});
    ASSERT_GE(paperFile.size(), 7);
    struct Case {
        int row;
        int16_t mode, setNo;
        QString slot;
        QString ids;
    };
    const Case cases[] = {
        { 4, 0, 4, "04", paperFile[6] },
        { 22, 8, 11, "19", paperFile[4] },
    };
    for (const Case& c : cases) {
        h.restart();
        show();
        // Button 29 opens the fixed paper list and button 31 the random one, so the card 70 + row
        // is shown before it is clicked.
        h.click(c.row < 20 ? 29 : 31);
        auto& st = h.st();
        // A non-zero state set before the start, so the check below can see that starting the
        // paper reset the question states.
        st.QuestionState(7) = 6;
        h.click(70 + c.row);
        EXPECT_FALSE(h.home().isLoaded()) << c.row;
        EXPECT_TRUE(h.sys->form<exam::FrmLogon>().visible()) << c.row;
        EXPECT_EQ(st.StudyMode, c.mode);
        EXPECT_EQ(st.SetNo, c.setNo);
        EXPECT_EQ(st.RecordNo, c.row);
        EXPECT_EQ(st.PanelMode, 3);
        EXPECT_EQ(st.QuestionCount, 40);
        EXPECT_EQ(st.CurrentQuestion, 1);
        EXPECT_EQ(st.DoneBefore(40), "F");
        EXPECT_TRUE(st.QuestionState(7) == 0 || st.QuestionState(7) == 2)
            << "reset (or a favourite)";
        EXPECT_TRUE(st.StepFile.endsWith("2888" + c.slot + ".mxy")) << st.StepFile.toStdString();
        QString built;
        // The 40 loaded question ids, written out as text, must match the paper's list line
        // character for character.
        for (int i = 1; i <= 40; ++i)
            built += *records::idText(st.QuestionIds(i));
        EXPECT_EQ(built, c.ids) << c.row;
        // The login is closed so that the next case starts from the home window and not behind an
        // open login.
        h.sys->form<exam::FrmLogon>().unload();
    }
    // Starting a paper writes no records: the history is unchanged and no wrong file is created
    // for row 4.
    EXPECT_EQ(bytes("288892"), history);
    EXPECT_FALSE(QFileInfo::exists(h.recordFile("182404")));
}

TEST_F(PaperPanelTest, ANewRandomPaperIsFortyDistinctIdsAndShiftsTheOlderPapers)
{
    struct Case {
        int before;
    };
    for (const int before : { 0, 3, 10 }) {
        SCOPED_TRACE(before);
        // Each case starts from an empty records folder, so papers written by the case before do
        // not carry over.
        QDir(h.dir.path() + "/ksdata").removeRecursively();
        QDir().mkpath(h.dir.path() + "/ksdata");
        if (before > 0)
            writeRandomPapers(before);
        h.restart();
        show();
        ASSERT_EQ(h.home().RandomPaperCount, before);
        const QStringList oldPapers = plat::readLines(h.recordFile("288891")).valueOr({});
        const QStringList oldHistory = plat::readLines(h.recordFile("288892")).valueOr({});
        const core::ErrorSite site(h.st(), "test");
        h.clock->setLocalNow(QDateTime(QDate(2028, 2, 29), QTime(23, 59, 59)));
        ASSERT_TRUE(
            home::createRandomPaper(*h.sys, before, home::seededSource(2026 + before), site));
        auto& st = h.st();
        EXPECT_EQ(st.StudyMode, 8);
        EXPECT_EQ(st.SetNo, 11);
        EXPECT_EQ(st.RecordNo, 20);
        EXPECT_EQ(st.QuestionCount, 40);

        const QStringList papers = plat::readLines(h.recordFile("288891")).valueOr({});
        // Ten lines: the new paper first, then up to nine older ones. Where there were fewer, the
        // remaining lines are empty.
        ASSERT_EQ(papers.size(), 10);
        const QString line = papers[0];
        // 160 characters are 40 ids of four characters each. Each id's unit must exist, and each
        // id must match the question loaded at the same position.
        ASSERT_EQ(line.size(), 160);
        QSet<QString> ids;
        for (int i = 0; i < 40; ++i) {
            const QString id = line.mid(4 * i, 4);
            ids.insert(id);
            EXPECT_LT(id.left(2).toInt(), st.UnitCount);
            EXPECT_EQ(*records::idText(st.QuestionIds(i + 1)), id);
        }
        EXPECT_EQ(ids.size(), 40);
        // The older papers move down one line. With 10 before, the tenth old paper no longer fits
        // and is dropped.
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(papers[k], k <= before ? oldPapers[k - 1] : QString()) << k;

        // Row 20's three lines, 60 to 62, now hold the new paper: its time, score 0 and "E". Each
        // older row moves down by three lines.
        const QStringList history = plat::readLines(h.recordFile("288892")).valueOr({});
        ASSERT_GE(history.size(), 90);
        EXPECT_EQ(history[60], "2028-02-29 23:59:59") << "the time of its generation";
        EXPECT_EQ(history[61], "0");
        EXPECT_EQ(history[62], "E");
        if (before > 0) {
            EXPECT_EQ(history[63], oldHistory[60]) << "row 21 takes the old row 20";
            EXPECT_EQ(history[87], oldHistory[84]) << "row 29 takes the old row 28";
        }
        // The new paper's wrong file exists and holds a single empty line. The "x" default makes a
        // missing file fail the check.
        EXPECT_EQ(plat::readLines(h.recordFile("182420")).valueOr({ "x" }), QStringList { "" });
        // With 10 before, the old paper 29's file, idsFrom(110, 10), becomes 182430, and the old
        // 182420 becomes 182421.
        if (before == 10) {
            // The oldest paper is gone from the list; its wrong file moved to number 30.
            EXPECT_EQ(plat::readLines(h.recordFile("182430")).valueOr({}),
                QStringList { idsFrom(110, 10) });
            EXPECT_EQ(plat::readLines(h.recordFile("182421")).valueOr({}),
                QStringList { idsFrom(101, 1) });
        }
    }
}

// The generate button draws from a source seeded anew by the program's clock at each press: on
// the virtual clock one moment always draws one paper, whatever was drawn before, and another
// moment another paper. A source seeded past that clock could be steered by no test.
TEST_F(PaperPanelTest, TheGenerateButtonDrawsThePaperOfTheProgramsTime)
{
    // Each draw starts from empty records and a closed login, so the only thing that differs
    // between draws is the clock. The paper's first list line is returned.
    const auto generateAt = [&](const QDateTime& t) {
        QDir(h.dir.path() + "/ksdata").removeRecursively();
        QDir().mkpath(h.dir.path() + "/ksdata");
        if (h.sys->form<exam::FrmLogon>().isLoaded())
            h.sys->form<exam::FrmLogon>().unload();
        show();
        h.click(home::cmd::NewRandomPaperPage);
        h.clock->setLocalNow(t);
        h.click(home::cmd::NewRandomPaper);
        EXPECT_TRUE(h.sys->form<exam::FrmLogon>().visible()) << "not launched";
        const QString ids = plat::readLines(h.recordFile("288891")).valueOr({}).value(0);
        EXPECT_EQ(ids.size(), 160);
        return ids;
    };
    const QDateTime at(QDate(2027, 3, 14), QTime(9, 26, 53, 589));
    const QString paper = generateAt(at);
    EXPECT_NE(generateAt(at.addMSecs(1)), paper) << "a millisecond later";
    // Drawing the same moment again after a different draw gives the same paper, which shows the
    // source is seeded from the clock at each press and keeps no state between presses.
    EXPECT_EQ(generateAt(at), paper) << "the same moment again, after another draw";
    EXPECT_NE(generateAt(at.addDays(1)), paper) << "a day later";
    h.restart();
    EXPECT_EQ(generateAt(at), paper) << "the same moment in another run";
}

TEST_F(PaperPanelTest, GeneratingFromOneUnitOrATooSmallBank)
{
    show();
    auto& st = h.st();
    const core::ErrorSite site(st, "test");
    // A bank of one unit with exactly 40 questions: every id the paper draws must come from unit
    // 00.
    st.UnitCount = 1;
    st.ModuleSettings[0][2] = "40";
    ASSERT_TRUE(home::createRandomPaper(*h.sys, 0, home::seededSource(9), site));
    const QString line = plat::readLines(h.recordFile("288891")).valueOr({ "" }).first();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(line.mid(4 * i, 2), "00");

    // One question short of 40: a box is queued to answer the refusal, and the list file must be
    // left as it was.
    st.ModuleSettings[0][2] = "39";
    const QByteArray papers = bytes("288891");
    QString prompt;
    h.answerBox(true, &prompt);
    EXPECT_FALSE(home::createRandomPaper(*h.sys, 1, home::seededSource(9), site));
    EXPECT_TRUE(prompt.contains("不足40道")) << prompt.toStdString();
    EXPECT_EQ(bytes("288891"), papers);
    // With no unit at all, generation is refused too; the queued answer covers any box it shows.
    st.UnitCount = 0;
    h.answerBox(true);
    EXPECT_FALSE(home::createRandomPaper(*h.sys, 1, home::seededSource(9), site));
}

// The question set of a new random paper cannot be written into the module folder: no paper is
// recorded (no list line, no history row, no shift), and the message names the folder instead
// of the question bank.
TEST_F(PaperPanelTest, ARandomPaperWhoseSetCannotBeBuiltWritesNoRecord)
{
    writeRandomPapers(3);
    // The list, the history and the three wrong files of the three random papers, all of which
    // must be left exactly as they were.
    const QStringList names { "288891", "288892", "182420", "182421", "182422" };
    QList<QByteArray> before;
    for (const QString& n : names)
        before << bytes(n);
    show();
    const core::ErrorSite site(h.st(), "test");
    QString prompt;
    h.answerBox(true, &prompt);
    {
        // The disk takes no more bytes: the atomic save cannot write the set's step file.
        const testsupport::FileSizeLimit full;
        EXPECT_FALSE(home::createRandomPaper(*h.sys, 3, home::seededSource(5), site));
    }
    EXPECT_TRUE(prompt.contains("无法写入模块文件夹")) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains("题库")) << prompt.toStdString();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(bytes(names[i]), before[i]) << names[i].toStdString();
    // Paper 23, which would have been the new fourth random paper, gets no wrong file.
    EXPECT_FALSE(QFileInfo::exists(h.recordFile("182423")));
}

// A mock paper and a favourites practice build their set into the module folder. When that
// folder cannot take the set, the message says so; only a bank that lacks files is sent to be
// upgraded.
TEST_F(PaperPanelTest, ASetThatCannotBeStartedNamesItsRealCause)
{
    show();
    // Slot 0 is a mock paper's step file and slot 19 the favourites' step file. Each case removes
    // its file first, so if the file is missing afterwards, the write was refused.
    const QString paperSteps = h.sys->skinFile(stepengine::stepFileName(0, 0));
    const QString favouriteSteps = h.sys->skinFile(stepengine::stepFileName(19, 0));
    const QString unitQuestions = h.dataFile(QStringLiteral("288870.mxy"));
    const QByteArray unitBytes = testsupport::readFile(unitQuestions);
    const QString blocked = QStringLiteral("无法写入模块文件夹");
    const QString missing = QStringLiteral("题库文件缺失或不完整");
    const QString lost = QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了");
    // The windows a started set would open: the login for papers, and the exercise and workspace
    // windows for a practice. Each must stay hidden.
    const auto login = [&] { return QList<plat::Form*> { &h.sys->form<exam::FrmLogon>() }; };
    const auto practice = [&] {
        return QList<plat::Form*> { &h.sys->form<exercise::FrmTm>(),
            &h.sys->form<workspace::FrmMain>() };
    };
    const struct {
        const char* name;
        QString setFile; // the set's step file, which the disk, full, cannot take
        bool unitMissing; // the questions of unit 0 are not in the module
        std::function<void()> start;
        const QString& said;
        const QString& notSaid;
        std::function<QList<plat::Form*>()> wouldOpen; // the windows a started set shows
    } cases[] = {
        { "mock paper, folder cannot be written", paperSteps, false,
            [&] { home::startPaper(*h.sys, home::cmd::FirstPaper); }, blocked, missing, login },
        { "mock paper, records folder lost", {}, false,
            [&] {
                // A records lock check that fails makes the records folder appear lost. Passing {}
                // afterwards removes the check, so later cases run with the folder intact.
                records::io::requireLock(h.st(), [] {
                    return plat::Status::failure(plat::err::FileIo, QStringLiteral("lock gone"));
                });
                home::startPaper(*h.sys, home::cmd::FirstPaper);
                records::io::requireLock(h.st(), {});
            },
            lost, blocked, login },
        { "random paper, records folder lost", {}, false,
            [&] {
                records::io::requireLock(h.st(), [] {
                    return plat::Status::failure(plat::err::FileIo, QStringLiteral("lock gone"));
                });
                const core::ErrorSite site(h.st(), QStringLiteral("test"));
                home::createRandomPaper(*h.sys, 0, home::seededSource(5), site);
                records::io::requireLock(h.st(), {});
            },
            lost, blocked, login },
        { "mock paper, unit missing", {}, true,
            [&] { home::startPaper(*h.sys, home::cmd::FirstPaper); }, missing, blocked, login },
        { "favourites, folder cannot be written", favouriteSteps, false,
            [&] {
                // SetNo 19 - StudyMode makes the favourites use slot 19, the step file whose write
                // the full disk blocks.
                h.st().setStudyMode(core::StudyMode::AllFavourites);
                h.st().SetNo = 19 - h.st().StudyMode;
                home::InitShiTi(*h.sys, QStringLiteral("01010102"), 19);
                home::startLianXi(*h.sys);
            },
            blocked, missing, practice },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.setFile.isEmpty())
            QFile::remove(c.setFile);
        // Removes unit 0's question list, which is restored from its saved bytes after the case,
        // so the cases after it find the bank whole.
        if (c.unitMissing) {
            ASSERT_TRUE(QFile::remove(unitQuestions));
        }
        QString prompt;
        h.answerBox(true, &prompt);
        {
            // The size limit applies only to cases that name a set file, and it ends before the
            // checks below.
            std::optional<testsupport::FileSizeLimit> full;
            if (!c.setFile.isEmpty())
                full.emplace();
            c.start();
        }
        if (!c.setFile.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.setFile));
        }
        if (c.unitMissing)
            testsupport::writeFile(unitQuestions, unitBytes);
        EXPECT_TRUE(prompt.contains(c.said)) << prompt.toStdString();
        EXPECT_FALSE(prompt.contains(c.notSaid)) << prompt.toStdString();
        for (plat::Form* f : c.wouldOpen())
            EXPECT_FALSE(f->visible()) << qPrintable(f->name());
        EXPECT_TRUE(h.home().visible());
    }
}

// A mock paper starts only when its ids build a whole paper out of the bank. With a unit's list
// cut short of a question fixed paper 1 names, the paper's start refuses with the notice that
// the bank is incomplete and names the question in the run log, and the check every update
// passes finds the same, so no update leaves the bank so.
TEST_F(PaperPanelTest, AMockPaperNamingAQuestionItsUnitLacksDoesNotStart)
{
    const QStringList paperFile = plat::readLines(h.dataFile("288891.mxy")).valueOr({});
    ASSERT_GE(paperFile.size(), 3);
    const QString firstId = paperFile[2].left(4);
    int last = 0; // the greatest question of that unit the paper names
    for (qsizetype i = 0; i + 4 <= paperFile[2].size(); i += 4)
        if (paperFile[2].mid(i, 2) == firstId.left(2))
            last = std::max(last, paperFile[2].mid(i + 2, 2).toInt());
    // A unit's question list is 2888(70 + unit), for example 288870 for unit 00.
    const QString list = h.dataFile(QStringLiteral("2888%1.mxy").arg(70 + firstId.left(2).toInt()));
    QStringList questions = plat::readLines(list).valueOr({});
    ASSERT_GE(questions.size(), last);
    // Keeps the first last - 1 lines, so only the highest question the paper names is gone. For
    // example, with last = 12, 11 lines remain.
    questions = questions.mid(0, last - 1);
    ASSERT_TRUE(plat::writeLines(list, questions).ok());

    const shell::BankView bank(h.dir.path(), QStringLiteral("txcl"));
    // The check made when a paper starts finds this one fault and names the cut list as the file
    // needed. The whole bank check reports the same fault.
    const std::vector<shell::BankFault> faults = shell::checkPaperStart(bank, 0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].why.startsWith(QStringLiteral("fixed paper 1 builds")))
        << faults[0].why.toStdString();
    EXPECT_EQ(faults[0].needed, QStringLiteral("txcl/") + QFileInfo(list).fileName());
    bool inWholeCheck = false;
    for (const shell::BankFault& f : shell::checkBank(bank))
        inWholeCheck = inWholeCheck || f.why == faults[0].why;
    EXPECT_TRUE(inWholeCheck);

    show();
    QString prompt;
    h.answerBox(true, &prompt);
    home::startPaper(*h.sys, home::cmd::FirstPaper);
    EXPECT_TRUE(prompt.contains(QStringLiteral("题库文件缺失或不完整"))) << prompt.toStdString();
    EXPECT_FALSE(h.sys->form<exam::FrmLogon>().visible());
    // The fault's reason is reported exactly once in the run log.
    EXPECT_EQ(h.reports.filter(faults[0].why).size(), 1) << h.reports.join(u'\n').toStdString();
}

TEST_F(PaperPanelTest, DeletingARandomPaperMovesTheLaterOnesUp)
{
    const QStringList fixed = plat::readLines(h.dataFile("288891.mxy")).valueOr({});
    ASSERT_GE(fixed.size(), 5);
    struct Case {
        int count, row;
        QStringList papers; // the list afterwards
    };
    const Case cases[] = {
        { 3, 20, { fixed[3], fixed[4] } },
        { 3, 22, { fixed[2], fixed[3] } },
        { 1, 20, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 papers, row %2").arg(c.count).arg(c.row).toStdString());
        QDir(h.dir.path() + "/ksdata").removeRecursively();
        QDir().mkpath(h.dir.path() + "/ksdata");
        writeRandomPapers(c.count);
        // A fixed paper's wrong file, which a random paper's deletion must leave alone.
        writeRecord("182405", { idsFrom(1, 2) });
        const QStringList history = plat::readLines(h.recordFile("288892")).valueOr({});
        h.restart();
        show();
        h.click(31);
        QString prompt;
        h.answerBox(true, &prompt);
        h.driver->click(panel().LblShiJuanDel[c.row]);
        EXPECT_TRUE(prompt.endsWith("您确实要删除本套随机试题吗？"));
        QStringList expected = c.papers;
        expected << QString();
        EXPECT_EQ(plat::readLines(h.recordFile("288891")).valueOr({}), expected);
        const QStringList after = plat::readLines(h.recordFile("288892")).valueOr({});
        ASSERT_EQ(after.size(), 91);
        EXPECT_EQ(after[90], "") << "90 lines and a final line break";
        EXPECT_EQ(after.mid(0, 60), history.mid(0, 60)) << "fixed papers untouched";
        // Rows before the deleted one keep their own data, and later rows take the data of the row
        // after them. For example, deleting row 20 of three makes row 20 take row 21's history and
        // wrong file, and row 21 take row 22's.
        for (int r = 20; r < 20 + c.count - 1; ++r) {
            const int from = r < c.row ? r : r + 1;
            EXPECT_EQ(after.mid(3 * r, 3), history.mid(3 * from, 3)) << r;
            EXPECT_EQ(plat::readLines(h.recordFile("1824" + QString::number(r))).valueOr({}),
                QStringList { idsFrom(101 + from - 20, from - 19) })
                << r;
        }
        EXPECT_EQ(
            plat::readLines(h.recordFile("182405")).valueOr({}), QStringList { idsFrom(1, 2) });
        // The home window is rebuilt: one paper fewer.
        EXPECT_EQ(h.home().RandomPaperCount, c.count - 1);
    }
}

TEST_F(PaperPanelTest, CancelledOrMisplacedDeletionChangesNoFile)
{
    writeRandomPapers(3);
    writeRecord("182405", { idsFrom(1, 2) });
    const QStringList names { "288891", "288892", "182420", "182421", "182422", "182405" };
    QList<QByteArray> before;
    for (const QString& n : names)
        before << bytes(n);
    show();
    h.click(31);
    // The refused answer is used up by this click, so a further dialog would show up as unanswered
    // below.
    h.answerBox(false);
    h.driver->click(panel().LblShiJuanDel[21]);
    // A fixed row's empty delete label and a row beyond the list do nothing, not even ask.
    home::LblShiJuanDel_Click(*h.sys, 5);
    home::LblShiJuanDel_Click(*h.sys, 24);
    EXPECT_EQ(h.driver->unansweredModals(), 0);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(bytes(names[i]), before[i]) << names[i].toStdString();

    // Confirmed while the history cannot be read (far too large): it is kept whole under
    // another name before the deletion starts it again, and the learner is told where.
    {
        // The history is grown to one byte past the largest readable data file, so it can no
        // longer be read.
        QFile big(h.recordFile("288892"));
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        ASSERT_TRUE(big.resize(plat::kMaxDataFileBytes + 1));
    }
    auto& boxes = h.messageBoxes();
    boxes.shown.clear();
    h.answerBox(true);
    h.driver->click(panel().LblShiJuanDel[20]);
    QString told;
    for (const auto& shown : boxes.shown)
        told += shown.text;
    EXPECT_FALSE(h.reports.isEmpty());
    // The unreadable history is kept as exactly one 288892.mxy.damaged-* file of its full size,
    // and its name appears in what the learner is shown. A new, small history replaces it.
    const QFileInfoList kept = QFileInfo(h.recordFile("288892"))
                                   .dir()
                                   .entryInfoList({ QStringLiteral("288892.mxy.damaged-*") });
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].size(), plat::kMaxDataFileBytes + 1);
    EXPECT_TRUE(told.contains(kept[0].fileName())) << told.toStdString();
    EXPECT_LT(QFileInfo(h.recordFile("288892")).size(), 10000);
    EXPECT_EQ(h.home().RandomPaperCount, 2) << "the deletion went through";
}

TEST_F(PaperPanelTest, WrongQuestionPracticeOfAPaper)
{
    show();
    auto& st = h.st();
    // No file: the notice, and the exercise state stays.
    st.StudyMode = 20;
    st.RecordNo = 7;
    QString title, prompt;
    h.answerBox(true, &prompt, &title);
    h.driver->click(panel().LblShiJuanCCC[3]);
    EXPECT_EQ(title, "没有生成错题");
    EXPECT_TRUE(prompt.contains("你可能是还没有做本套试题，或者上次得分为0。"));
    EXPECT_EQ(st.StudyMode, 20);
    EXPECT_EQ(st.RecordNo, 7);
    EXPECT_TRUE(h.home().visible());

    // A file that cannot be read (here: far too large for a record) says so instead.
    {
        // A wrong file one byte past the readable limit for row 3 produces the cannot-read text
        // and a report. Afterwards it is removed, so the next step starts without it.
        QFile big(h.recordFile("182403"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(plat::kMaxDataFileBytes + 1));
    }
    h.answerBox(true, &prompt, &title);
    h.driver->click(panel().LblShiJuanCCC[3]);
    EXPECT_TRUE(prompt.contains("无法读取")) << prompt.toStdString();
    EXPECT_FALSE(h.reports.isEmpty());
    EXPECT_EQ(st.StudyMode, 20);
    QFile::remove(h.recordFile("182403"));

    // Ids 0003 and 0105 (with blanks around them): a practice of two questions.
    writeRecord("182403", { "  00030105  " });
    // A restart makes the home window read the new file, and DoneBefore(1) is set to "T" to show
    // that starting the practice resets it to "F".
    h.restart();
    show();
    h.st().DoneBefore(1) = "T";
    h.driver->click(panel().LblShiJuanCCC[3]);
    EXPECT_FALSE(h.home().isLoaded());
    EXPECT_EQ(h.st().StudyMode, 2);
    // The practice runs as study mode 2 with set 17, and panel mode 2 rather than a paper's 3. Its
    // record number is the row of the paper it came from.
    EXPECT_EQ(h.st().SetNo, 17);
    EXPECT_EQ(h.st().RecordNo, 3);
    EXPECT_EQ(h.st().PanelMode, 2);
    EXPECT_EQ(h.st().QuestionCount, 2);
    EXPECT_EQ(*records::idText(h.st().QuestionIds(1)), "0003");
    EXPECT_EQ(*records::idText(h.st().QuestionIds(2)), "0105");
    EXPECT_EQ(h.st().DoneBefore(1), "F");
    EXPECT_TRUE(h.sys->form<exercise::FrmTm>().visible());
}

} // namespace
