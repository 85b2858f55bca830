// The unit panel on small modules of its own: fitting the progress file, pages, the automatic
// choice, the chart, and the launch of unit practice in its three scopes.

#include "home/unitmodule.h"
#include "shell/bankcheck.h"
#include "stepengine/stepengine.h"
#include "support/samplepractice.h"
#include "support/testsupport.h"
#include "workspace/frmmain.h"

#include <QFile>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using testsupport::UnitModule;

namespace {

TEST(UnitPanel, FirstRunFillsEveryUnitWithUnlearnedQuestions)
{
    UnitModule m({ 3, 50 });
    m.home().show();
    // 25 lines and an empty last one.
    QStringList expected { "FFF", QString(50, u'F') };
    while (expected.size() < 26)
        expected << QString();
    EXPECT_EQ(m.recordLines("288893"), expected);
    EXPECT_TRUE(m.record("288893").endsWith("\r\n\r\n"));
    EXPECT_EQ(m.st.ModuleSettings[1][2], QStringLiteral("50"));
    EXPECT_EQ(m.ui().LblUnitDQCAP[1].caption(), QStringLiteral("所有题库中题目"));
    EXPECT_EQ(m.ui().LblUnitDQCAP[2].caption(), QStringLiteral("53题"));
    EXPECT_EQ(m.ui().LblUnitDQCAP[3].caption(), QStringLiteral("0题"));
    EXPECT_EQ(m.ui().LblUnitDQCAP[4].caption(), QStringLiteral("53题"));
    // Only the skin pictures, which this module lacks, are reported.
    for (const QString& r : m.reports)
        EXPECT_TRUE(r.contains(QStringLiteral("/skin/l")) || r.contains(QStringLiteral("/skin/9l")))
            << r.toStdString();
}

// The twenty unit buttons share one face; with it missing, one home refresh once sent twenty
// identical reports, and every later refresh and page change sent more.
TEST(UnitPanel, AMissingSkinPictureIsReportedOncePerRun)
{
    UnitModule m({ 3, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 }); // no skin picture at all
    m.home().show();
    m.click(4);
    m.click(48);
    m.click(47);
    m.home().FengMainCsh();
    EXPECT_EQ(m.reports.filter(QStringLiteral("/skin/l20045")).size(), 1);
    EXPECT_EQ(m.reports.filter(QStringLiteral("/skin/l20086")).size(), 1); // a page face
    EXPECT_EQ(QSet<QString>(m.reports.begin(), m.reports.end()).size(), m.reports.size())
        << m.reports.join(u'\n').toStdString();
}

TEST(UnitPanel, ALongerLineIsCutAndLearnedFlagsAreCounted)
{
    UnitModule m({ 4, 2 }, { "TFTFTT" });
    m.home().show();
    m.click(4);
    m.click(51);
    EXPECT_EQ(m.st.ModuleSettings[0][4], QStringLiteral("TFTF"));
    EXPECT_EQ(m.st.ModuleSettings[0][3], QStringLiteral("2"));
    m.click(50);
    EXPECT_EQ(m.ui().LblUnitDQCAP[1].caption(), QStringLiteral("第1单元 单元名1"));
    EXPECT_EQ(m.ui().LblUnitDQCAP[3].caption(), QStringLiteral("2题"));
    // Half learned: both bars half of the full height, on one base line.
    EXPECT_DOUBLE_EQ(m.ui().ImgUnitD.height(), 1785);
    EXPECT_DOUBLE_EQ(m.ui().ImgUnitC.top() + m.ui().ImgUnitC.height(), 5550);
    EXPECT_FALSE(m.button(50).enabled());
    EXPECT_TRUE(m.button(49).enabled());
}

TEST(UnitPanel, PagesFollowTheUnitCount)
{
    struct Case {
        int units;
        QString page1, page2;
        bool page2Enabled;
        QList<int> shownOnPage2;
    };
    const Case cases[] = {
        { 8, "1-8单元", "", false, {} },
        { 10, "1-10单元", "", false, {} },
        { 15, "1-10单元", "11-15单元", true, { 60, 61, 62, 63, 64 } },
    };
    for (const Case& c : cases) {
        UnitModule m(QList<int>(c.units, 2));
        m.home().show();
        m.click(4);
        EXPECT_EQ(m.button(47).caption(), c.page1) << c.units;
        EXPECT_EQ(m.button(48).caption(), c.page2) << c.units;
        EXPECT_EQ(m.button(48).enabled(), c.page2Enabled) << c.units;
        if (!c.page2Enabled)
            continue;
        m.click(48);
        EXPECT_EQ(m.home().SelectedUnit, 10);
        QList<int> shown;
        for (int i = 50; i <= 69; ++i)
            if (m.button(i).visible())
                shown << i;
        EXPECT_EQ(shown, c.shownOnPage2);
        // All units keeps page 2 on screen.
        m.click(49);
        EXPECT_TRUE(m.button(60).visible());
        EXPECT_FALSE(m.button(50).visible());
        m.click(47);
        EXPECT_EQ(m.home().SelectedUnit, 0);
        EXPECT_TRUE(m.button(50).visible());
    }
}

TEST(UnitPanel, TheUnitTabChoosesTheFirstUnitWithMuchLeftToLearn)
{
    UnitModule m({ 10, 10, 10 }, { "TTTTTTTTFF", "TTTTTTTFFF", "TTTTTTTTTT" });
    m.home().show();
    EXPECT_FALSE(m.ui().PicTiKu.visible());
    m.click(4);
    EXPECT_TRUE(m.ui().PicTiKu.visible());
    EXPECT_TRUE(m.ui().PicTop.visible());
    EXPECT_TRUE(m.ui().PicAd.visible());
    EXPECT_FALSE(m.button(16).enabled());
    EXPECT_EQ(m.home().SelectedUnit, 1);
    EXPECT_FALSE(m.button(51).enabled());
}

TEST(UnitPanel, AnEmptyUnitDrawsEmptyBars)
{
    UnitModule m({ 4, 0 }, { "TTTT", "" });
    m.home().show();
    m.click(4);
    EXPECT_EQ(m.home().SelectedUnit, 1); // the empty unit stops the automatic choice
    m.click(50);
    ASSERT_GT(m.ui().ImgUnitD.height(), 0);
    m.click(51);
    EXPECT_EQ(m.ui().LblUnitDQCAP[2].caption(), QStringLiteral("0题"));
    EXPECT_DOUBLE_EQ(m.ui().ImgUnitD.height(), 0);
    EXPECT_DOUBLE_EQ(m.ui().ImgUnitC.height(), 0);
}

TEST(UnitPanel, ScopeButtonsShowTheChosenFace)
{
    UnitModule m({ 2 });
    // Normal faces l20037..l20039 in grey, chosen faces l20087..l20089 in blue.
    for (int i = 37; i <= 39; ++i) {
        QImage face(240, 25, QImage::Format_RGB32);
        face.fill(QColor(200, 200, 200));
        m.app.writeSkin(QStringLiteral("l200%1").arg(i), face);
        face.fill(QColor(30, 90, 200));
        m.app.writeSkin(QStringLiteral("l200%1").arg(i + 50), face);
    }
    auto chosenFaces = [&m] {
        QList<int> chosen;
        for (int i = 37; i <= 39; ++i)
            if (QColor(m.button(i).picture().image().pixel(5, 5)) == QColor(30, 90, 200))
                chosen << i;
        return chosen;
    };
    m.home().show();
    EXPECT_EQ(chosenFaces(), QList<int> { 37 });
    m.click(4);
    m.click(38);
    EXPECT_EQ(m.home().UnitScope, 1);
    EXPECT_EQ(chosenFaces(), QList<int> { 38 });
    m.home().FengMainCsh();
    EXPECT_EQ(m.home().UnitScope, 0);
    EXPECT_EQ(chosenFaces(), QList<int> { 37 });
}

TEST(UnitPractice, EachScopeLaunchesItsSet)
{
    struct Case {
        int scope;
        int studyMode, setNo, count;
        QStringList ids;
        // After the launch; question 0203 is a favourite, and the panel's load marks the first
        // question visited.
        QList<int> states;
        QString stepFile;
    };
    const Case cases[] = {
        { 0, 20, 2, 4, { "0201", "0202", "0203", "0204" }, { 5, 0, 2, 4 }, "288822.mxy" },
        { 1, 5, 14, 2, { "0201", "0204" }, { 5, 4 }, "288819.mxy" },
        { 2, 6, 13, 2, { "0202", "0203" }, { 1, 2 }, "288819.mxy" },
    };
    for (const Case& c : cases) {
        UnitModule m({ 4, 4, 4 }, { "FFFF", "FFFF", "TFFT" });
        m.writeRecord("288862", "0203\r\n");
        m.home().show();
        m.click(4);
        m.click(52);
        m.click(37 + c.scope);
        m.click(20);
        const core::AppState& st = m.st;
        EXPECT_EQ(st.StudyMode, c.studyMode) << c.scope;
        EXPECT_EQ(st.SetNo, c.setNo) << c.scope;
        EXPECT_EQ(st.QuestionCount, c.count) << c.scope;
        if (c.scope > 0) {
            EXPECT_EQ(st.RecordNo, 2) << c.scope;
        }
        for (int i = 1; i <= c.count; ++i) {
            EXPECT_EQ(st.QuestionIds(i), c.ids[i - 1]) << c.scope;
            EXPECT_EQ(st.QuestionState(i), c.states[i - 1]) << c.scope << " question " << i;
        }
        EXPECT_TRUE(st.StepFile.endsWith(c.stepFile)) << st.StepFile.toStdString();
        EXPECT_EQ(st.FirstStepTable(c.count + 1), c.count + 1) << c.scope;
        // The home window made way for the panel and the simulated window.
        EXPECT_FALSE(m.home().isLoaded()) << c.scope;
        EXPECT_TRUE(m.app.sys->form<exercise::FrmTm>().visible()) << c.scope;
        EXPECT_TRUE(m.app.sys->form<workspace::FrmMain>().visible()) << c.scope;
    }
}

// A whole unit starts when its two files hold each other, as its launch has always asked; what a
// step lacks (a picture, a unit name) is reported when the step shows it, as the practice does,
// and lines no question names are never read. The launch once asked the update's check and
// refused units whose step file ended with an empty line. The update's check asks more of the
// lines a set reads, and nothing of the others.
TEST(UnitPractice, AUnitStartsWhenItsFilesHoldEachOther)
{
    const auto append = [](QByteArray tail) {
        return [tail](UnitModule& m) {
            QFile f(m.st.SkinPath + "288820.mxy");
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(tail);
        };
    };
    QByteArray unread = UnitModule::stepRecord(99).toLatin1();
    unread.replace(11, 6, "777777"); // a picture that is not there
    const struct {
        const char* name;
        std::function<void(UnitModule&)> spoil;
        bool starts;
        bool updateTakes; // the update's check of the unit finds nothing
        const char* logged; // in the run log when the unit does not start
    } cases[] = {
        { "whole", {}, true, true, "" },
        { "its step file ending with an empty line", append("\r\n"), true, true, "" },
        { "blank padding after its steps", append("   \r\n\r\n \r\n"), true, true, "" },
        { "a line no question names, showing a missing picture", append(unread + "\r\n"), true,
            true, "" },
        { "its background picture missing",
            [](UnitModule& m) { QFile::remove(m.st.SkinPath + "000000.mxy"); }, true, false, "" },
        { "ver.txt without its name",
            [](UnitModule& m) {
                testsupport::writeFile(m.app.dir.path() + "/ver.txt",
                    testsupport::encodeNumericFile({ "图像处理", "图像处理", "skin", "7" }));
            },
            true, false, "" },
        { "the paper file giving it more questions than its list",
            [](UnitModule& m) { m.writeData("288891", "1001\r\n05\r\n"); }, false, false,
            "holds 4 of 5 questions" },
        { "its step file a line short",
            [](UnitModule& m) {
                QByteArray steps;
                for (int q = 1; q <= 3; ++q)
                    steps += UnitModule::stepRecord(q).toLatin1() + "\r\n";
                m.writeData("288820", steps);
            },
            false, false, "holds 3 of 4 step lines" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitModule m({ 4 });
        if (c.spoil)
            c.spoil(m);
        const shell::BankView bank(m.app.dir.path(), QStringLiteral("skin"));
        EXPECT_EQ(shell::checkBank(bank, 0).empty(), c.updateTakes);
        m.home().show();
        m.click(4);
        m.click(50);
        QString prompt;
        if (!c.starts)
            m.answerBox(true, nullptr, &prompt);
        m.click(20);
        EXPECT_EQ(m.app.sys->form<exercise::FrmTm>().visible(), c.starts);
        if (c.starts)
            continue;
        EXPECT_TRUE(prompt.contains(QStringLiteral("题库文件缺失或不完整")))
            << prompt.toStdString();
        EXPECT_EQ(m.reports.filter(QString::fromUtf8(c.logged)).size(), 1)
            << m.reports.join(u'\n').toStdString();
    }
}

// For generated banks, the launch refuses exactly the units whose practice cannot run. The
// practice is run apart from the launch, headlessly: each question the paper file gives the
// unit must stand on its line of the list, and each of its steps is loaded into the simulated
// window where the practice loads it; a question the list lacks or a load past the end of the
// step file is a practice that cannot run. A missing picture, a blank or padded end and lines
// no question names are not.
TEST(UnitPractice, TheLaunchRefusesExactlyTheUnitsWhosePracticeCannotRun)
{
    std::mt19937 random(69);
    const auto pick = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
    int refused = 0;
    int started = 0;
    for (int bank = 0; bank < 16; ++bank) {
        SCOPED_TRACE(bank);
        const int size = 1 + pick(4);
        QList<int> steps; // of each question
        QByteArray list;
        QByteArray stepFile;
        for (int q = 1; q <= size; ++q) {
            steps << 1 + pick(3);
            list += QByteArray::number(q).rightJustified(4, '0') + ' '
                + QByteArray::number(steps.last()) + "q\r\n";
            for (int s = 1; s <= steps.last(); ++s) {
                QByteArray r = UnitModule::stepRecord(q).toLatin1();
                if (s < steps.last())
                    r.replace(7, 4, "0001");
                if (pick(4) == 0)
                    r.replace(11, 6, "777777"); // a picture that is not there
                stepFile += r + "\r\n";
            }
        }
        switch (pick(6)) {
        case 0: { // the last question's line
            const qsizetype end = list.lastIndexOf("\r\n", list.size() - 3);
            list = end < 0 ? QByteArray() : list.left(end + 2);
            break;
        }
        case 1:
            stepFile.chop(214);
            break; // the last step line
        case 2:
            stepFile += "\r\n";
            break;
        case 3:
            stepFile += "   \r\n\r\n";
            break;
        case 4:
            stepFile += UnitModule::stepRecord(99).toLatin1().replace(11, 6, "777777");
            break;
        default:
            break;
        }

        // The practice, headlessly.
        bool runs = true;
        {
            UnitModule m({ size });
            m.writeData("288870", list);
            m.writeData("288820", stepFile);
            const QStringList lines = plat::splitLines(plat::decodeGbk(list));
            core::AppState& st = m.st;
            st.setStudyMode(core::StudyMode::WholeUnit);
            st.SetNo = 0;
            stepengine::nameExerciseFiles(*m.app.sys);
            auto& window = m.app.sys->form<workspace::FrmMain>();
            window.show();
            int first = 1;
            for (int q = 1; q <= size; ++q) {
                runs = runs && q <= lines.size() && !lines[q - 1].trimmed().isEmpty();
                for (int s = 1; s <= steps[q - 1]; ++s) {
                    st.CurrentQuestion = static_cast<int16_t>(q);
                    st.FirstStepTable(q) = static_cast<int16_t>(first);
                    st.CurrentStep = static_cast<int16_t>(s);
                    window.setData();
                }
                first += steps[q - 1];
            }
            runs = runs && m.reports.filter(QStringLiteral("past end of file")).isEmpty();
        }

        // The launch.
        UnitModule m({ size });
        m.writeData("288870", list);
        m.writeData("288820", stepFile);
        m.home().show();
        m.click(4);
        m.click(50);
        if (!runs)
            m.answerBox(true);
        m.click(20);
        EXPECT_EQ(m.app.sys->form<exercise::FrmTm>().visible(), runs);
        (runs ? started : refused) += 1;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(started, 0);
}

// The module the build ships passes the check of its bank for every unit its paper file
// declares: a check the bundled bank fails would refuse its own units and every update of them.
TEST(UnitPractice, EveryUnitOfTheSampleModuleMeetsTheBankCheck)
{
    ASSERT_SAMPLE_MODULE();
    const shell::BankView bank(testsupport::sampleProgramDir(), QStringLiteral("txcl"));
    const std::vector<shell::BankFault> faults = shell::checkBank(bank);
    QStringList said;
    for (const shell::BankFault& f : faults)
        said << f.needer + " / " + f.needed + ": " + f.why;
    EXPECT_EQ(said.join(u'\n').toStdString(), "");
}

TEST(UnitPractice, NothingStartsWithoutAUnitOrWithAnEmptyScope)
{
    struct Case {
        QList<int> clicks;
        QString title, prompt;
    };
    const Case cases[] = {
        { { 4, 49, 20 }, "单元练习",
            "\r\n本模块共有2单元\r\n\r\n请先点击左边单元名称选择您要学习的单元，再点开始学习！" },
        { { 4, 50, 38, 20 }, "章节练习", "\r\n\r\n\r\n您本部分没有已学题！" },
        { { 4, 51, 39, 20 }, "章节练习", "\r\n\r\n\r\n您本部分没有未学题！" },
    };
    for (const Case& c : cases) {
        UnitModule m({ 3, 2 }, { "FFF", "TT" });
        m.home().show();
        QString title, prompt;
        m.answerBox(true, &title, &prompt);
        for (int i : c.clicks)
            m.click(i);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_TRUE(m.home().visible());
        EXPECT_FALSE(QFile::exists(m.st.SkinPath + "288819.mxy"));
    }
}

// A unit progress record that is there but cannot be read makes every unit read as empty. The
// start says so by the record's name, once; every scope of 开始练习 says the record could not be
// read (not that the unit has no questions) and starts nothing; the record stays as it was.
TEST(UnitPractice, AnUnreadableProgressRecordIsSaidByNameNotAsAnEmptyUnit)
{
    const struct {
        QList<int> clicks;
    } cases[] = { { { 4, 50, 20 } }, { { 4, 51, 38, 20 } }, { { 4, 50, 39, 20 } } };
    for (const auto& c : cases) {
        UnitModule m({ 3, 2 }, { "TFT", "FF" });
        const QByteArray before = m.record("288893");
        const testsupport::UnreadableRecord unreadable(QStringLiteral("288893"));
        m.home().show();
        ASSERT_EQ(m.systemBoxes().shown.size(), 1u);
        EXPECT_TRUE(m.systemBoxes().shown[0].text.contains(
            QStringLiteral("单元学习进度（ksdata\\288893.mxy，无法读取）")))
            << m.systemBoxes().shown[0].text.toStdString();
        QString title, prompt;
        m.answerBox(true, &title, &prompt);
        for (int i : c.clicks)
            m.click(i);
        EXPECT_EQ(title, QStringLiteral("章节练习"));
        EXPECT_TRUE(prompt.contains(QStringLiteral("ksdata\\288893.mxy）无法读取")))
            << prompt.toStdString();
        EXPECT_FALSE(prompt.contains(QStringLiteral("没有"))) << prompt.toStdString();
        EXPECT_TRUE(m.home().visible());
        EXPECT_FALSE(m.app.sys->form<workspace::FrmMain>().isLoaded());
        EXPECT_EQ(m.record("288893"), before);
        EXPECT_EQ(m.systemBoxes().shown.size(), 1u) << "said once a run";
    }
}

TEST(UnitPractice, AMissingUnitFileStopsTheLaunchAndKeepsTheHomeWindow)
{
    UnitModule m({ 3 });
    QFile::remove(m.st.SkinPath + "288870.mxy");
    m.home().show();
    QString prompt;
    m.answerBox(true, nullptr, &prompt);
    m.click(4);
    m.click(20);
    EXPECT_TRUE(prompt.contains(QStringLiteral("不能开始练习")));
    EXPECT_TRUE(m.home().visible());
    EXPECT_FALSE(m.app.sys->form<workspace::FrmMain>().isLoaded());
    EXPECT_TRUE(m.reports.join(u'\n').contains(QStringLiteral("startlianxi")));
}

} // namespace
