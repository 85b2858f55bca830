// Start-up: the second-instance refusal, the splash laid out at two display scales, and the
// hand-over to the home window.

#include "core/errorreport.h"
#include "exam/frmchengji.h"
#include "exercise/frmczts.h"
#include "exercise/frmime.h"
#include "home/frmfengmian.h"
#include "platform/decodeahead.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "records/bankchange.h"
#include "records/learnerrecords.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/aboutbox.h"
#include "shell/frmstart.h"
#include "support/driven.h"
#include "support/numericencoding.h"
#include "support/testsupport.h"
#include "widgets/msgbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace shell;

namespace {

class FrmStartTest : public ::testing::Test {
protected:
    FrmStartTest()
    {
        const QString data = dir.path() + QStringLiteral("/pstx/");
        QDir().mkpath(data);
        QStringList ver { QStringLiteral("图像处理"), QStringLiteral("图像处理模块"),
            QStringLiteral("pstx"), QStringLiteral("12") };
        for (int u = 0; u < 5; ++u)
            ver << QStringLiteral("第%1单元").arg(u + 1);
        testsupport::writeFile(dir.path() + "/ver.txt", testsupport::encodeNumericFile(ver));
        testsupport::writeFile(data + "288901.mxy",
            testsupport::encodeNumericFile(
                { QStringLiteral("全国专业技术人员计算机应用能力考试") }));
        testsupport::writeFile(data + "288892.mxy", "0\r\n");
        testsupport::writeFile(data + "288895.mxy", " 202612010900 \r\n");
        testsupport::writeFile(data + "288899.mxy", "12\r\n"); // the module number
        QImage splash(400, 200, QImage::Format_RGB32);
        splash.fill(QColor(40, 70, 110));
        splash.save(data + "l20059.mxy", "BMP");
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(QColor(200, 60, 40));
        icon.save(data + "l62011.mxy", "PNG");
    }

    // Reports are kept in `reports`, or left to the program's own reporter and its run log.
    enum class Reports { Kept, ToTheRunLog };
    void start(double scale = 1.0, Reports where = Reports::Kept)
    {
        run.reset(); // the previous program ends before the next one starts
        run.emplace(dir.path());
        sys = &run->sys;
        driver = &run->driver;
        sys->setDisplayScale(scale, scale);
        if (where == Reports::Kept)
            sys->state.errorSink = [this](QString tag, int, QString desc, QString) {
                reports << tag + QStringLiteral(": ") + desc;
            };
    }
    testsupport::FakeMessageBoxes& boxes()
    {
        return static_cast<testsupport::FakeMessageBoxes&>(*sys->services().messageBoxes);
    }

    QTemporaryDir dir;
    std::optional<testsupport::DrivenSystem> run;
    core::System* sys = nullptr;
    testsupport::HeadlessDriver* driver = nullptr;
    QStringList reports;
};

TEST_F(FrmStartTest, SecondInstanceOnlySaysSoAndEnds)
{
    start();
    static_cast<testsupport::FakeSingleInstance&>(*sys->services().singleInstance).otherRunning
        = true;
    sys->form<FrmStart>().show();
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(boxes().shown[0].text,
        QStringLiteral(
            "考试练习系统已在运行。如果你没有找到，请关闭其它窗口和程序，或者注销或重启。"));
    EXPECT_EQ(boxes().shown[0].title, QStringLiteral("系统提示"));
    EXPECT_TRUE(sys->ended());
    EXPECT_FALSE(sys->form<FrmStart>().visible());
    driver->advance(500);
    EXPECT_FALSE(sys->form<home::FrmFengmian>().isLoaded());
    // Nothing written: the marker and the settings are untouched.
    EXPECT_EQ(testsupport::readFile(dir.path() + "/pstx/288892.mxy"), QByteArray("0\r\n"));
    EXPECT_TRUE(static_cast<testsupport::FakeSettings&>(*sys->services().settings).values.empty());
    EXPECT_FALSE(QDir(dir.path() + "/ksdata").exists());
}

TEST_F(FrmStartTest, SplashKeepsItsPixelSizeAtEveryDisplayScale)
{
    for (double scale : { 1.0, 0.8 }) {
        start(scale);
        auto& f = sys->form<FrmStart>();
        f.show();
        EXPECT_DOUBLE_EQ(sys->state.ScaleX, scale);
        EXPECT_DOUBLE_EQ(f.width(), 6000 * scale);
        EXPECT_DOUBLE_EQ(f.height(), 3000 * scale);
        EXPECT_EQ(f.hWnd()->size(), QSize(400, 200)) << "scale " << scale;
        auto& label = f.ui().Label1;
        EXPECT_EQ(label.caption(), QStringLiteral("正在启动图像处理模块，请稍候..."));
        EXPECT_DOUBLE_EQ(label.top(), 2160 * scale);
        EXPECT_DOUBLE_EQ(label.left(), (f.width() - label.width()) / 2);
        EXPECT_DOUBLE_EQ(label.font().size, 11 * scale);
        const QImage shot = testsupport::HeadlessDriver::render(f);
        shot.save(testsupport::outputDir() + QStringLiteral("/splash-%1.png").arg(scale));
        EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(40, 70, 110)); // the splash picture
        EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
    }
}

TEST_F(FrmStartTest, ALongModuleNameStaysCentredAndMayStartLeftOfTheWindow)
{
    QStringList ver { QStringLiteral("图像处理"),
        QStringLiteral("一个非常非常非常非常非常非常非常非常非常长的模块显示名称"),
        QStringLiteral("pstx"), QStringLiteral("12") };
    testsupport::writeFile(dir.path() + "/ver.txt", testsupport::encodeNumericFile(ver));
    start();
    auto& f = sys->form<FrmStart>();
    f.show();
    auto& label = f.ui().Label1;
    EXPECT_GT(label.width(), f.width());
    EXPECT_LT(label.left(), 0);
    EXPECT_DOUBLE_EQ(label.left(), (f.width() - label.width()) / 2);
}

TEST_F(FrmStartTest, FirstTickHandsOverToTheHomeWindowOnce)
{
    start();
    // Shown in the last tenth of a second of a day; the run log takes the hand-over's time.
    run->clock.setLocalNow(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59, 950)));
    auto& f = sys->form<FrmStart>();
    f.show();
    EXPECT_TRUE(f.HandOverPending);
    EXPECT_TRUE(sys->state.LogPath.isEmpty());
    EXPECT_EQ(sys->state.OsVersion, plat::osVersion());
    driver->advance(99);
    EXPECT_FALSE(sys->form<home::FrmFengmian>().isLoaded());
    driver->advance(1);
    auto& home = sys->form<home::FrmFengmian>();
    EXPECT_TRUE(home.visible());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(sys->state.BankVersion, QStringLiteral("202612010900"));
    // The label shows the version line as the file holds it, blanks included.
    EXPECT_EQ(home.ui().LblInfo[0].caption(), QStringLiteral("题库版本：V 202612010900 "));
    const QString logPath = sys->state.LogPath;
    EXPECT_EQ(logPath, dir.path() + QStringLiteral("/ksdata/20261201000000.txt"));
    // The first run wrote its settings and then the marker.
    EXPECT_EQ(testsupport::readFile(dir.path() + "/pstx/288892.mxy").trimmed(), QByteArray("1"));
    // A second queued tick does nothing.
    f.HandOverPending = false;
    driver->advance(1000);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(sys->state.LogPath, logPath);
    testsupport::HeadlessDriver::saveRendering(
        home, testsupport::outputDir() + "/home-minimal.png");
}

// The dialogs and the score sheet are captioned with the application title as the start-up read
// it from the module's files: ver.txt gives entry 9 and the module name, the vendor file entry 0.
TEST_F(FrmStartTest, WindowsCaptionedWithTheApplicationTitleShowTheTitleReadAtStart)
{
    start();
    sys->form<FrmStart>().show();
    driver->advance(100);
    ASSERT_TRUE(sys->form<home::FrmFengmian>().visible());
    const QString title = QStringLiteral("全国专业技术人员计算机应用能力考试第5单元——图像处理模块");
    struct Window {
        const char* name;
        plat::Form& (*form)(core::System&);
    };
    const Window windows[] = {
        { "score sheet",
            [](core::System& s) -> plat::Form& { return s.form<exam::FrmChengji>(); } },
        { "input-method option",
            [](core::System& s) -> plat::Form& { return s.form<exercise::FrmIME>(); } },
        { "view-answer notice",
            [](core::System& s) -> plat::Form& { return s.form<exercise::FrmCZTS>(); } },
        { "about box", [](core::System& s) -> plat::Form& { return s.form<FrmAbout>(); } },
        { "message box",
            [](core::System& s) -> plat::Form& { return s.form<widgets::FrmMTMSGBOX>(); } },
    };
    for (const Window& w : windows) {
        plat::Form& f = w.form(*sys);
        f.load();
        EXPECT_EQ(f.caption(), title) << w.name;
        f.unload();
    }
}

// What the home window's first reads meet reaches the run log: a damaged unit progress file is
// logged, kept aside byte for byte and said once; an operation the last run left in its journal
// is completed before the home window reads the records.
TEST_F(FrmStartTest, TheFirstReadsOfTheRecordsAreLoggedAfterALeftJournalIsApplied)
{
    const QString ksdata = dir.path() + QStringLiteral("/ksdata/");
    QDir().mkpath(ksdata);
    testsupport::writeFile(
        dir.path() + "/pstx/288891.mxy", "0203\r\n0305\r\n"); // two units of 3 and 5
    const QByteArray damaged("\x01\x02\xff\xfeTTF", 7);
    testsupport::writeFile(ksdata + "288893.mxy", damaged);
    QString paper;
    for (int q = 1; q <= 40; ++q)
        paper += QStringLiteral("0001");
    testsupport::writeFile(ksdata + "journal.ksj",
        records::encodeJournal({ { "288891.mxy", plat::encodeLines({ paper, QString() }) },
            { "182420.mxy", plat::encodeLines({ QString() }) } }));

    start(1.0, Reports::ToTheRunLog);
    sys->form<FrmStart>().show();
    driver->advance(100);
    auto& home = sys->form<home::FrmFengmian>();
    ASSERT_TRUE(home.visible());

    EXPECT_FALSE(QFileInfo::exists(ksdata + "journal.ksj"));
    EXPECT_EQ(home.RandomPaperCount, 1) << "the journal's paper list was read";
    const QString log = plat::decodeGbk(testsupport::readFile(sys->state.LogPath));
    EXPECT_TRUE(log.contains(QStringLiteral("288893.mxy"))) << log.toStdString();
    const QStringList copies
        = QDir(ksdata).entryList({ QStringLiteral("288893.mxy.damaged-*") }, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(testsupport::readFile(ksdata + copies[0]), damaged);
    EXPECT_EQ(testsupport::readFile(ksdata + "288893.mxy").left(5), QByteArray("FFF\r\n"));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_TRUE(boxes().shown[0].text.contains(copies[0]));
}

// A pipe where this start's run log goes never holds the start: it is renamed aside whole,
// logged in a log file of its own and said to the learner.
TEST_F(FrmStartTest, APipeAtTheRunLogsNameIsKeptAsideAndTheStartGoesOn)
{
    const QString ksdata = dir.path() + QStringLiteral("/ksdata/");
    QDir().mkpath(ksdata);
    testsupport::PlantedPipes pipes;
    ASSERT_TRUE(pipes.plant(ksdata + QStringLiteral("20250307140509.txt")));

    start(1.0, Reports::ToTheRunLog);
    run->clock.setLocalNow(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
    sys->form<FrmStart>().show();
    driver->advance(100);
    ASSERT_TRUE(sys->form<home::FrmFengmian>().visible());

    EXPECT_FALSE(pipes.fired()) << "the start waited on the pipe";
    const QString log = sys->state.LogPath;
    EXPECT_TRUE(QFileInfo(log).isFile());
    const QStringList kept = QDir(ksdata).entryList(
        { QFileInfo(log).fileName() + QStringLiteral(".damaged-*") }, QDir::System);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_FALSE(QFileInfo(ksdata + kept[0]).isFile()) << "the pipe itself, kept";
    EXPECT_TRUE(plat::decodeGbk(testsupport::readFile(log)).contains(kept[0]));
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_TRUE(boxes().shown[0].text.contains(kept[0])) << boxes().shown[0].text.toStdString();
}

// Once the splash is on the screen and while it waits for its timer, what the home window's
// start page shows is decoded on a worker: its two full-window pictures and the faces of the
// buttons on the window itself, not those of a closed panel. The home window shows those very
// images.
TEST_F(FrmStartTest, TheHomeWindowsPicturesAreDecodedWhileTheSplashWaits)
{
    const struct {
        const char* name;
        bool ahead;
    } pictures[] = {
        { "l20060", true }, // the window's picture
        { "l20051", true }, // the start picture
        { "l20004", true }, // a start-page button
        { "l20003", true }, // the exit button
        { "l20015", false }, // a tab of the tab strip, closed at start
    };
    for (const auto& p : pictures) {
        QImage picture(80, 60, QImage::Format_RGB32);
        picture.fill(QColor(90, 120, 60));
        picture.save(dir.path() + "/pstx/" + p.name + ".mxy", "PNG");
    }
    start();
    sys->form<FrmStart>().show();
    driver->advance(50);
    driver->processEvents(); // the work queued behind the painting
    plat::waitForDecodingAhead();
    EXPECT_FALSE(sys->form<home::FrmFengmian>().isLoaded());
    std::vector<plat::Picture> loaded;
    for (const auto& p : pictures) {
        plat::Result<plat::Picture> picture
            = plat::loadPicture(sys->skinFile(QString::fromLatin1(p.name)));
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture.value().isDecoded(), p.ahead) << p.name;
        loaded.push_back(picture.value());
    }
    driver->advance(50);
    auto& home = sys->form<home::FrmFengmian>();
    ASSERT_TRUE(home.visible());
    EXPECT_EQ(home.area().picture().image().cacheKey(), loaded[0].image().cacheKey());
    EXPECT_EQ(home.ui().picShouYe.picture().image().cacheKey(), loaded[1].image().cacheKey());
    EXPECT_EQ(home.ui().ClickBotn[4].picture().image().cacheKey(), loaded[2].image().cacheKey());
}

// What a start with the real single-instance lock shows: the refusal, the notices, and whether
// the home window came up.
struct Started {
    bool refused = false;
    bool home = false;
    QStringList notices;
};

// Starts a copy of the program on `programDir` with the real lock, in `copy`.
Started startCopy(std::optional<testsupport::DrivenSystem>& copy, const QString& programDir)
{
    copy.reset();
    copy.emplace(programDir);
    core::System& sys = copy->sys;
    sys.services().singleInstance = plat::makeRealServices(QString()).singleInstance;
    sys.form<FrmStart>().show();
    if (!sys.ended())
        copy->driver.advance(100);
    Started started;
    for (const auto& box :
        static_cast<testsupport::FakeMessageBoxes&>(*sys.services().messageBoxes).shown) {
        if (box.text.startsWith(QStringLiteral("考试练习系统已在运行")))
            started.refused = true;
        else
            started.notices << box.text;
    }
    started.home = !sys.ended() && sys.form<home::FrmFengmian>().visible();
    return started;
}

class FrmStartLockTest : public FrmStartTest {
protected:
    ~FrmStartLockTest() override
    {
        records::io::setRenameHook({});
        records::io::setFaultHook({});
    }
    QString ksdata() const { return dir.path() + QStringLiteral("/ksdata/"); }
    QString lockFile() const { return ksdata() + QStringLiteral("instance.lock"); }
    // Starts the program on `programDir` (the fixture's folder by default) with the real lock.
    Started startWithTheRealLock(const QString& programDir = {})
    {
        const Started started = startCopy(run, programDir.isEmpty() ? dir.path() : programDir);
        sys = &run->sys;
        driver = &run->driver;
        return started;
    }
    // What is kept aside under the lock's name.
    QStringList keptLocks() const
    {
        return QDir(ksdata()).entryList(
            { QStringLiteral("instance.lock.damaged-*") }, QDir::AllEntries | QDir::System);
    }
};

// No state of the lock file stops a start; only a live copy holding the lock does. What is not
// this user's plain file is kept aside whole (a link as a link, its target untouched) and said.
TEST_F(FrmStartLockTest, NoLockFileStopsAStartOnlyALiveCopyDoes)
{
    using State = testsupport::LockFileState;
    const struct {
        State state;
        const char* name;
        bool refused;
        bool setAside;
    } cases[] = {
        { State::Absent, "absent", false, false },
        { State::HeldByARunningCopy, "held by a running copy", true, false },
        { State::HeldByAnotherAccount, "held by another account's copy", true, false },
        { State::LeftByAKilledCopy, "left by a killed copy", false, false },
        { State::Empty, "empty", false, false },
        { State::RandomBytes, "random bytes", false, false },
        { State::Folder, "folder", false, true },
        { State::DanglingLink, "dangling link", false, true },
        { State::LinkElsewhere, "link to another file", false, true },
        { State::Pipe, "pipe", false, true },
        { State::AnotherUsersFile, "another user's file", false, false },
    };
    const QString elsewhere = dir.path() + QStringLiteral("/pstx/288895.mxy");
    const QByteArray elsewhereBytes = testsupport::readFile(elsewhere);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        QDir(ksdata()).removeRecursively();
        QDir().mkpath(ksdata());
        testsupport::PlantedLockFile planted(lockFile(), c.state, elsewhere);
        // Only the superuser (as CI runs) can give a file away or be another account.
        if (!planted.planted() && ::geteuid() != 0
            && (c.state == State::AnotherUsersFile || c.state == State::HeldByAnotherAccount))
            continue;
        ASSERT_TRUE(planted.planted());
        testsupport::PlantedPipes& pipes = planted.pipes();

        const Started started = startWithTheRealLock();
        EXPECT_FALSE(pipes.fired());
        EXPECT_EQ(started.refused, c.refused);
        EXPECT_EQ(started.home, !c.refused);
        EXPECT_EQ(testsupport::readFile(elsewhere), elsewhereBytes);
        const QStringList kept = keptLocks();
        if (c.refused) {
            // The refused start touched nothing: no run log, nothing kept aside.
            EXPECT_EQ(QDir(ksdata()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                QStringList { QStringLiteral("instance.lock") });
            continue;
        }
        ASSERT_EQ(kept.size(), c.setAside ? 1 : 0);
        if (c.setAside) {
            ASSERT_EQ(started.notices.size(), 1);
            EXPECT_TRUE(started.notices[0].contains(QStringLiteral("ksdata\\instance.lock")))
                << started.notices[0].toStdString();
            EXPECT_TRUE(started.notices[0].contains(kept[0]));
        } else {
            EXPECT_TRUE(started.notices.isEmpty()) << started.notices.join('\n').toStdString();
        }
        if (c.state == State::LinkElsewhere) {
            EXPECT_EQ(QFileInfo(ksdata() + kept[0]).symLinkTarget(), elsewhere);
        }
        // This copy holds the lock now: another is refused.
        EXPECT_TRUE(QFileInfo(lockFile()).isFile());
        EXPECT_FALSE(QFileInfo(lockFile()).isSymLink());
        plat::Services another = plat::makeRealServices(QString());
        EXPECT_EQ(another.singleInstance->acquire(lockFile()).outcome,
            plat::SingleInstance::Outcome::HeldElsewhere);
    }
}

// A second copy started with another TMPDIR, through a link to the program folder, meets the
// running copy's lock and ends; it removes none of that copy's saves in flight and writes no run
// log.
TEST_F(FrmStartLockTest, ASecondCopyByAnotherPathAndTmpdirIsRefusedAndTouchesNothing)
{
    QDir().mkpath(ksdata());
    testsupport::LockHoldingProcess running(lockFile());
    ASSERT_TRUE(running.holds());
    const QString inFlight = ksdata() + QStringLiteral(".ksxt-saving.journal.ksj.Ab12Cd");
    const QString dataInFlight
        = dir.path() + QStringLiteral("/pstx/.ksxt-saving.288891.mxy.Xy34Zw");
    testsupport::writeFile(inFlight, "the running copy's save");
    testsupport::writeFile(dataInFlight, "a download in flight");
    QTemporaryDir other;
    const QString link = other.path() + QStringLiteral("/program");
    ASSERT_TRUE(QFile::link(dir.path(), link));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", other.path().toLocal8Bit());

    const Started started = startWithTheRealLock(link);
    if (tmpdir.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", tmpdir);
    }
    EXPECT_TRUE(started.refused);
    EXPECT_FALSE(started.home);
    EXPECT_EQ(testsupport::readFile(inFlight), QByteArray("the running copy's save"));
    EXPECT_EQ(testsupport::readFile(dataInFlight), QByteArray("a download in flight"));
    EXPECT_TRUE(QDir(ksdata()).entryList({ QStringLiteral("*.txt") }, QDir::Files).isEmpty());
}

// The atomic save's temporaries a cut save left go at the start from every folder the program
// saves into, and only they: files that merely look like them stay byte for byte, and a link
// with such a name is not followed.
TEST_F(FrmStartLockTest, TheStartRemovesCutSavesTemporariesFromEveryFolder)
{
    const QString examdata = dir.path() + QStringLiteral("/examdata/");
    QDir().mkpath(ksdata());
    QDir().mkpath(examdata);
    const QStringList folders { ksdata(), dir.path() + QStringLiteral("/pstx/"), examdata,
        dir.path() + QStringLiteral("/") };
    const QString target = dir.path() + QStringLiteral("/pstx/288899.mxy");
    const QByteArray targetBytes = testsupport::readFile(target);
    QStringList temporaries;
    QStringList lookAlikes;
    for (const QString& folder : folders) {
        temporaries << folder + QStringLiteral(".ksxt-saving.288862.mxy.Ab12Cd")
                    << folder + QStringLiteral(".ksxt-saving.ksxt.Zz99zZ");
        lookAlikes << folder + QStringLiteral("288862.mxy.AbCdEf") // an earlier version's name
                   << folder + QStringLiteral(".ksxt-saving.288862.mxy.Ab12C") // five letters
                   << folder + QStringLiteral("ksxt-saving.288862.mxy.Ab12Cd") // not hidden
                   << folder
                + QStringLiteral(".ksxt-saving.288862.mxy.Ab12Cd~"); // an editor's copy
    }
    for (const QString& file : std::as_const(temporaries) + lookAlikes)
        testsupport::writeFile(file, QFileInfo(file).fileName().toUtf8());
    const QString link = examdata + QStringLiteral(".ksxt-saving.288899.mxy.Lk12Lk");
    ASSERT_TRUE(QFile::link(target, link));

    // A refused start removes nothing.
    {
        testsupport::LockHoldingProcess running(lockFile());
        ASSERT_TRUE(running.holds());
        EXPECT_TRUE(startWithTheRealLock().refused);
        for (const QString& file : std::as_const(temporaries))
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    const Started started = startWithTheRealLock();
    ASSERT_TRUE(started.home);
    for (const QString& file : std::as_const(temporaries))
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : std::as_const(lookAlikes))
        EXPECT_EQ(testsupport::readFile(file), QFileInfo(file).fileName().toUtf8())
            << file.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::readFile(target), targetBytes);
}

// A start that cannot hold the lock (a folder that takes no lock file, or a stray entry at the
// lock's name that cannot be moved) says so and ends: no window, and nothing written, neither a
// run log nor a record, and no save's temporary removed from any folder (another copy may be
// saving there).
TEST_F(FrmStartLockTest, AStartThatCannotHoldTheLockSaysSoAndEndsHavingWrittenNothing)
{
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        { "no lock file can be made",
            [&] {
                static_cast<testsupport::FakeSingleInstance&>(*sys->services().singleInstance)
                    .noLockFile
                    = true;
            } },
        { "a folder at its name that cannot be moved",
            [&] {
                sys->services().singleInstance = plat::makeRealServices(QString()).singleInstance;
                QDir().mkpath(lockFile());
                records::io::setFaultHook([this](const QString& path) {
                    return path == lockFile() ? records::io::Failure::FolderNotWritable
                                              : records::io::Failure::None;
                });
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(ksdata()).removeRecursively();
        start();
        QStringList inFlight;
        for (const char* folder : { "/ksdata/", "/pstx/", "/" }) {
            QDir().mkpath(dir.path() + folder);
            inFlight << dir.path() + folder + QStringLiteral(".ksxt-saving.288862.mxy.Ab12Cd");
            testsupport::writeFile(inFlight.back(), "another copy's save");
        }
        c.plant();
        const QStringList before = QDir(ksdata()).entryList(QDir::AllEntries | QDir::Hidden);
        sys->form<FrmStart>().show();
        records::io::setFaultHook({});
        ASSERT_EQ(boxes().shown.size(), 1u);
        EXPECT_EQ(boxes().shown[0].text,
            QStringLiteral(
                "考试练习系统无法启动：无法在记录文件夹（ksdata）中建立本程序的运行标记"
                "（ksdata\\instance.lock），也就无法确认没有另一个考试练习系统正在使用同一份"
                "学习记录。为免学习记录被互相覆盖，本程序没有启动，也没有写入任何记录。\r\n"
                "请检查程序文件夹中 ksdata 文件夹的写入权限和所在磁盘的空间，然后重新启动本程序；"
                "在机房使用时请联系管理员。"));
        EXPECT_EQ(boxes().shown[0].title, QStringLiteral("系统提示"));
        EXPECT_TRUE(sys->ended());
        EXPECT_FALSE(sys->form<FrmStart>().visible());
        driver->advance(500);
        EXPECT_FALSE(sys->form<home::FrmFengmian>().isLoaded());
        for (const QString& file : std::as_const(inFlight))
            EXPECT_EQ(testsupport::readFile(file), QByteArray("another copy's save"))
                << file.toStdString();
        EXPECT_EQ(QDir(ksdata()).entryList(QDir::AllEntries | QDir::Hidden), before);
        EXPECT_TRUE(reports.join('\n').contains(QStringLiteral("no single-instance lock")))
            << reports.join('\n').toStdString();
        reports.clear();
    }
}

// Two copies starting at the same moment on a lock file that is no lock (a folder, a link, a
// pipe), the first copy's rename aside held back while the second starts whole: the second sets
// it aside and runs, and the first, finding the second's fresh lock where it meant to move the
// stray entry, puts it back and is refused. In the second way the other copy's rename lands on
// the very name the first chose, which is never replaced. Either way what was there is kept
// whole under one name and the running copy's lock is at its name. Another user's file is taken
// as a lock like any: one copy runs, nothing moved.
TEST_F(FrmStartLockTest, TwoStartsMeetingAStrayLockFileRunOneCopy)
{
    using State = testsupport::LockFileState;
    enum class Other { SetsItAsideFirst, TakesTheNameChosen };
    const struct {
        State state;
        const char* name;
    } states[] = {
        { State::Folder, "folder" },
        { State::DanglingLink, "dangling link" },
        { State::LinkElsewhere, "link to another file" },
        { State::Pipe, "pipe" },
        { State::AnotherUsersFile, "another user's file" },
    };
    const QString elsewhere = dir.path() + QStringLiteral("/pstx/288895.mxy");
    const QByteArray elsewhereBytes = testsupport::readFile(elsewhere);
    for (const Other other : { Other::SetsItAsideFirst, Other::TakesTheNameChosen }) {
        for (const auto& c : states) {
            SCOPED_TRACE(std::string(c.name)
                + (other == Other::SetsItAsideFirst ? ", set aside first" : ", same name"));
            run.reset();
            QDir(ksdata()).removeRecursively();
            QDir().mkpath(ksdata());
            testsupport::PlantedLockFile planted(lockFile(), c.state, elsewhere);
            // Only the superuser (as CI runs) can give a file away.
            if (c.state == State::AnotherUsersFile && !planted.planted() && ::geteuid() != 0)
                continue;
            ASSERT_TRUE(planted.planted());
            if (c.state == State::Folder)
                testsupport::writeFile(lockFile() + QStringLiteral("/inside"), "inside");
            const std::optional<plat::FileIdentity> stray = plat::identityAt(lockFile());

            std::optional<testsupport::DrivenSystem> second;
            Started secondStarted;
            bool heldBack = false;
            records::io::setRenameHook([&](const QString& from, const QString& to) {
                if (std::exchange(heldBack, true))
                    return; // the second copy's own rename, and the first's next ones
                if (other == Other::TakesTheNameChosen) {
                    ASSERT_EQ(::rename(QFile::encodeName(from).constData(),
                                  QFile::encodeName(to).constData()),
                        0);
                }
                secondStarted = startCopy(second, dir.path());
            });
            const Started first = startWithTheRealLock();
            records::io::setRenameHook({});
            if (!heldBack) // nothing was renamed: the second copy comes after
                secondStarted = startCopy(second, dir.path());

            EXPECT_FALSE(planted.pipes().fired());
            EXPECT_NE(first.refused, secondStarted.refused);
            EXPECT_NE(first.home, secondStarted.home);
            core::System& running = first.home ? run->sys : second->sys;
            EXPECT_TRUE(running.services().singleInstance->stillHeld().ok());
            EXPECT_EQ(plat::makeRealServices(QString()).singleInstance->acquire(lockFile()).outcome,
                plat::SingleInstance::Outcome::HeldElsewhere);
            EXPECT_EQ(testsupport::readFile(elsewhere), elsewhereBytes);
            const QStringList kept = keptLocks();
            if (c.state == State::AnotherUsersFile) {
                EXPECT_TRUE(kept.isEmpty()) << kept.join(' ').toStdString();
                EXPECT_EQ(plat::identityAt(lockFile()), stray);
                continue;
            }
            ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
            EXPECT_EQ(plat::identityAt(ksdata() + kept[0]), stray);
            if (c.state == State::Folder) {
                EXPECT_EQ(testsupport::readFile(ksdata() + kept[0] + QStringLiteral("/inside")),
                    QByteArray("inside"));
            }
            if (c.state == State::LinkElsewhere) {
                EXPECT_EQ(QFileInfo(ksdata() + kept[0]).symLinkTarget(), elsewhere);
            }
        }
    }
}

// The lock file is readable by every account whatever the umask, so a copy another account
// starts on a shared program folder meets this copy's lock as held, and takes it once this copy
// has ended.
TEST_F(FrmStartLockTest, AnotherAccountsCopyMeetsThisCopysLock)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another account needs the superuser, as CI runs";
    // A shared program folder: every account may reach the records folder and write in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QDir().mkpath(ksdata());
    ASSERT_EQ(::chmod(QFile::encodeName(ksdata()).constData(), 0777), 0);
    const mode_t umask = ::umask(077);
    const Started started = startWithTheRealLock();
    ::umask(umask);
    ASSERT_TRUE(started.home);
    EXPECT_EQ(testsupport::lockAsOtherAccount(lockFile()), testsupport::LockSeen::Held);
    run.reset();
    EXPECT_EQ(testsupport::lockAsOtherAccount(lockFile()), testsupport::LockSeen::Free);
}

// Deleting the records folder while a copy runs (the way to start afresh) leaves its lock on a
// file no longer there: a copy started then runs on a new folder, and the first copy saves
// nothing more, neither into that folder nor into one it would make again, and says why.
TEST_F(FrmStartLockTest, ACopyWhoseRecordsFolderWasDeletedSavesNothingAndSaysSo)
{
    for (const bool secondCopy : { false, true }) {
        SCOPED_TRACE(secondCopy ? "a second copy started since" : "alone");
        run.reset();
        QDir(ksdata()).removeRecursively();
        ASSERT_TRUE(startWithTheRealLock().home);
        ASSERT_TRUE(QDir(ksdata()).removeRecursively());
        std::optional<testsupport::DrivenSystem> second;
        if (secondCopy) {
            ASSERT_TRUE(startCopy(second, dir.path()).home);
        }
        const auto records = [this] {
            return QDir(ksdata()).entryList(
                { QStringLiteral("*.mxy"), QStringLiteral("*.ksj") }, QDir::AllEntries);
        };
        const QStringList before = records();

        boxes().shown.clear();
        const core::ErrorSite site(sys->state, QStringLiteral("clickbotn"));
        const records::RecordsDir folder = records::RecordsDir::of(*sys);
        const records::Saved saved = records::addRandomPaper(
            folder, QStringLiteral("0101010201030104"), 0, QDateTime::currentDateTime(), site);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.why, records::io::Failure::FolderReplaced);
        EXPECT_EQ(saved.left, records::Left::Old);
        EXPECT_FALSE(records::writeImeOption(folder, true, site)) << "a single write as well";
        records::tellLearner(*sys, saved, QStringLiteral("新的随机试卷"));
        ASSERT_EQ(boxes().shown.size(), 1u);
        EXPECT_TRUE(boxes().shown[0].text.startsWith(QStringLiteral(
            "新的随机试卷没有保存：本程序运行期间，记录文件夹（ksdata）被删除或替换了。")))
            << boxes().shown[0].text.toStdString();
        EXPECT_TRUE(boxes().shown[0].text.contains(QStringLiteral("请关闭本程序后重新启动")));
        // The reason again at a later save, but that nothing more is saved only once a run.
        records::tellLearner(*sys, saved, QStringLiteral("收藏夹的清空"));
        ASSERT_EQ(boxes().shown.size(), 2u);
        EXPECT_EQ(boxes().shown[1].text,
            QStringLiteral(
                "收藏夹的清空没有保存：本程序运行期间，记录文件夹（ksdata）被删除或替换了。"));
        EXPECT_EQ(records(), before);
        EXPECT_EQ(QFileInfo::exists(ksdata()), secondCopy) << "not made again";
        if (secondCopy) {
            const core::ErrorSite secondSite(second->sys.state, QStringLiteral("clickbotn"));
            EXPECT_TRUE(
                records::writeImeOption(records::RecordsDir::of(second->sys), true, secondSite))
                << "the copy on the new folder saves";
        }
    }
}

// Every damaged, oversized or unreadable record the start meets is said by name in one notice,
// not only the one the refresh rewrites; the ones left in place are left byte for byte.
TEST_F(FrmStartTest, EveryDamagedRecordFoundAtStartIsSaidByName)
{
    const QString ksdata = dir.path() + QStringLiteral("/ksdata/");
    QDir().mkpath(ksdata);
    testsupport::writeFile(dir.path() + "/pstx/288891.mxy", "0203\r\n0305\r\n");
    QByteArray huge(3'000'000, '\0');
    for (qsizetype i = 0; i < huge.size(); ++i)
        huge[i] = char((i * 7919) % 251);
    QByteArray binary = huge.left(5000);
    for (const char* name : { "288862", "288891", "288893" })
        testsupport::writeFile(ksdata + name + ".mxy", huge);
    testsupport::writeFile(ksdata + "288872.mxy", binary);
    testsupport::writeFile(ksdata + "288892.mxy", "ok\r\n");
    const testsupport::UnreadableRecord unreadable(QStringLiteral("288892"));

    start();
    sys->form<FrmStart>().show();
    driver->advance(100);
    ASSERT_TRUE(sys->form<home::FrmFengmian>().visible());
    ASSERT_EQ(boxes().shown.size(), 1u);
    const QString notice = boxes().shown[0].text;
    for (const char* said :
        { "收藏夹（ksdata\\288862.mxy，文件过大）", "随机试卷（ksdata\\288891.mxy，文件过大）",
            "收藏夹的复习记录（ksdata\\288872.mxy，内容不是这项记录的格式）",
            "考试成绩记录（ksdata\\288892.mxy，无法读取）",
            "单元学习进度（原文件另存为 ksdata\\288893.mxy.damaged-" })
        EXPECT_TRUE(notice.contains(QString::fromUtf8(said))) << said << "\n"
                                                              << notice.toStdString();
    EXPECT_EQ(notice.count(QStringLiteral("288893")), 1) << "said once, as set aside";
    EXPECT_EQ(testsupport::readFile(ksdata + "288862.mxy"), huge);
    EXPECT_EQ(testsupport::readFile(ksdata + "288872.mxy"), binary);
    EXPECT_EQ(testsupport::readFile(ksdata + "288892.mxy"), QByteArray("ok\r\n"));

    // Said once a run: the next refresh says nothing new.
    sys->form<home::FrmFengmian>().FengMainCsh();
    EXPECT_EQ(boxes().shown.size(), 1u);
}

TEST_F(FrmStartTest, MissingSplashPicturesAreReportedAndStartUpGoesOn)
{
    QFile::remove(dir.path() + "/pstx/l20059.mxy");
    QFile::remove(dir.path() + "/pstx/l62011.mxy");
    start();
    sys->form<FrmStart>().show();
    EXPECT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports.first().startsWith(QStringLiteral("startload")));
    driver->advance(100);
    EXPECT_TRUE(sys->form<home::FrmFengmian>().visible());
}

// A start that holds the lock keeps the last thirty runs' logs, its own among them; a start
// refused by a running copy removes none, since that copy writes one of them.
TEST_F(FrmStartLockTest, TheStartKeepsTheLastThirtyRunLogs)
{
    QStringList logs; // the oldest first, all before this run
    for (int day = 0; day < 40; ++day)
        logs << core::runLogPath(
            dir.path(), QDateTime(QDate(2025, 1, 1).addDays(day), QTime(8, 0, 0)));
    for (const QString& log : std::as_const(logs))
        testsupport::writeFile(log, "an earlier run");
    {
        testsupport::LockHoldingProcess running(lockFile());
        ASSERT_TRUE(running.holds());
        EXPECT_TRUE(startWithTheRealLock().refused);
        for (const QString& log : std::as_const(logs))
            EXPECT_TRUE(QFileInfo::exists(log)) << log.toStdString();
    }
    ASSERT_TRUE(startWithTheRealLock().home);
    // Thirty run logs are kept: this run's and the 29 newest before it.
    for (int i = 0; i < logs.size(); ++i)
        EXPECT_EQ(QFileInfo::exists(logs[i]), i >= logs.size() - 29) << logs[i].toStdString();
}

// Nor does a start that does not hold the lock: another copy may be writing one of them.
TEST_F(FrmStartTest, AStartWithoutTheLockRemovesNoRunLog)
{
    start();
    static_cast<testsupport::FakeSingleInstance&>(*sys->services().singleInstance).noLockFile
        = true;
    QStringList logs;
    for (int day = 0; day < 40; ++day) {
        logs << core::runLogPath(
            dir.path(), QDateTime(QDate(2025, 1, 1).addDays(day), QTime(8, 0, 0)));
        testsupport::writeFile(logs.back(), "an earlier run");
    }
    sys->form<FrmStart>().show();
    driver->advance(100);
    for (const QString& log : std::as_const(logs))
        EXPECT_TRUE(QFileInfo::exists(log)) << log.toStdString();
}

} // namespace

namespace {

// A bank update cut short after its journal was whole is completed before the start reads the
// bank: ver.txt's unit names came from the old file while the home window read the new paper
// file, so the first run after the cut named the units from the bank before the update.
TEST_F(FrmStartLockTest, AnUpdateCutShortIsCompletedBeforeTheModuleIsRead)
{
    const QString staging = records::BankStagingFolder(records::RecordsDir::in(dir.path()));
    QDir().mkpath(staging);
    QStringList ver { QStringLiteral("图像处理"), QStringLiteral("图像处理模块"),
        QStringLiteral("pstx"), QStringLiteral("12") };
    for (int u = 0; u < 5; ++u)
        ver << QStringLiteral("新版第%1单元").arg(u + 1);
    testsupport::writeFile(staging + "/00001.new", testsupport::encodeNumericFile(ver));
    testsupport::writeFile(staging + "/change.ksj",
        records::encodeBankJournal({ { "00001.new", "ver.txt" } }, { dir.path(), "pstx" }).value());

    ASSERT_TRUE(startWithTheRealLock().home);
    EXPECT_EQ(sys->state.ModuleSettings[0][1], QStringLiteral("新版第1单元"));
    EXPECT_EQ(testsupport::readFile(dir.path() + "/ver.txt"), testsupport::encodeNumericFile(ver));
    EXPECT_FALSE(QFileInfo::exists(staging));
}

} // namespace

namespace {

// What an update left that the start cannot complete is said once, in one box of its own, and
// the start goes on to the home window: a journal the program did not write (here one moving a
// file onto server.ini) is set aside and applies nothing; a staging folder that can be neither
// used nor renamed aside is named with what to do. Once neither was said at any start.
TEST_F(FrmStartLockTest, WhatAStartCannotCompleteOfAnUpdateIsSaidOnceAndTheStartGoesOn)
{
    const QString staging = records::BankStagingFolder(records::RecordsDir::in(dir.path()));
    QDir().mkpath(staging);
    testsupport::writeFile(staging + "/00001.new", "[server]\nupdate=http://elsewhere\n");
    testsupport::writeFile(
        staging + "/change.ksj", "ksxt bank change 1\nmove 00001.new server.ini\nend\n");
    const bool hadServers = QFileInfo::exists(dir.path() + "/server.ini");
    const QByteArray servers = testsupport::readFile(dir.path() + "/server.ini");

    Started started = startWithTheRealLock();
    ASSERT_TRUE(started.home);
    EXPECT_EQ(QFileInfo::exists(dir.path() + "/server.ini"), hadServers);
    EXPECT_EQ(testsupport::readFile(dir.path() + "/server.ini"), servers);
    const QStringList aside = QDir(staging).entryList({ "change.ksj.damaged-*" }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QStringList said = started.notices.filter(QStringLiteral("update.stage"));
    ASSERT_EQ(said.size(), 1) << said.join("\n").toStdString();
    EXPECT_TRUE(said[0].contains(aside[0])) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("学习记录都已保留"))) << said[0].toStdString();

    run.reset();
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    QFile::setPermissions(staging, {});
    records::io::setFaultHook([&](const QString& path) {
        return QDir::cleanPath(path) == QDir::cleanPath(staging)
            ? records::io::Failure::FolderNotWritable
            : records::io::Failure::None;
    });
    started = startWithTheRealLock();
    records::io::setFaultHook({});
    QFile::setPermissions(
        staging, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(started.home);
    said = started.notices.filter(QStringLiteral("update.stage"));
    ASSERT_EQ(said.size(), 1) << said.join("\n").toStdString();
    EXPECT_EQ(said[0], records::stagingUnusableText());
}

} // namespace
