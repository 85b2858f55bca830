#include "core/errorreport.h"

#include "loopbackserver.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text.h"
#include "printers.h"
#include "support/fakeservices.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using shelltest::LoopbackServer;
using testsupport::readFile;
using testsupport::writeFile;

const QDateTime kWhen(QDate(2024, 3, 9), QTime(7, 5, 30));

// Runs events until `count` requests have reached a server (reports are sent in the
// background); false when they never come.
bool arrived(const QStringList& targets, int count)
{
    QDeadlineTimer patience(30000);
    while (targets.size() < count && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return targets.size() >= count;
}

// A program folder with its ksdata folder, and state as the reporter reads it.
class ReporterTest : public ::testing::Test {
protected:
    ReporterTest()
    {
        QDir(dir.path()).mkpath("ksdata");
        state.ModuleName = QStringLiteral("图像处理");
        state.OsVersion = QStringLiteral("6.1");
        state.BankVersion = QStringLiteral("201501011200");
        state.LogPath = core::runLogPath(dir.path(), kWhen);
    }

    QByteArray log() const { return readFile(state.LogPath); }

    static QByteArray entry(const QString& text)
    {
        return plat::encodeGbk(QStringLiteral("\r\n2024-03-09 07:05:30\r\n") + text);
    }

    QTemporaryDir dir {};
    core::AppState state {};
    plat::Services services { plat::makeRealServices(
        dir.path() + QStringLiteral("/settings.ini")) };
};

TEST_F(ReporterTest, RunLogEntriesHaveTheirLayout)
{
    EXPECT_EQ(state.LogPath, dir.path() + QStringLiteral("/ksdata/20240309070530.txt"));
    testsupport::FakeHttp http;
    core::ErrorReporter reporter(state, &http, {}, [] { return kWhen; });

    core::AppendLog(state.LogPath, QStringLiteral("  开始 运行  "), kWhen);
    reporter.ReportError(QStringLiteral("readInfo"), 53, QStringLiteral("File not found"),
        QStringLiteral(" not logged"));
    state.BankVersion.clear();
    reporter.ReportError(QStringLiteral("tkup"), -2147483647 - 1, QStringLiteral(" a b "), {});

    EXPECT_EQ(log(),
        entry(QStringLiteral("开始 运行\r\n"))
            + entry(QStringLiteral("软件运行提示:readInfoFile not found\r\n"
                                   "系统版本:6.1,软件版本:201501011200,53\r\n\r\n"))
            + entry(QStringLiteral("软件运行提示:tkup a b \r\n"
                                   "系统版本:6.1,软件版本:,-2147483648\r\n\r\n")));
    EXPECT_TRUE(http.requested.isEmpty()) << "no report server configured: log only";
}

// A records folder that cannot take the run log (read-only, full, or a folder where the log
// should be) must not swallow the entries: each goes to the standard error instead.
TEST_F(ReporterTest, EntriesTheRunLogCannotTakeGoToStandardError)
{
    core::ErrorReporter reporter(state, nullptr, {}, [] { return kWhen; });
    reporter.ReportError(QStringLiteral("tkup"), 57, QStringLiteral("kept in the log"), {});
    testing::internal::CaptureStderr();
    reporter.ReportError(QStringLiteral("tkup"), 57, QStringLiteral("second entry"), {});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string())
        << "an entry the log took is not repeated";

    QFile::remove(state.LogPath);
    ASSERT_TRUE(QDir().mkpath(state.LogPath));
    testing::internal::CaptureStderr();
    reporter.ReportError(QStringLiteral("checkanswer"), 62, QStringLiteral("答案行 7 不存在"), {});
    core::AppendLog(state.LogPath, QStringLiteral("  第二条  "), kWhen);
    const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(err.contains(QStringLiteral("2024-03-09 07:05:30\n软件运行提示:checkanswer答案行 7 "
                                            "不存在\n系统版本:6.1,软件版本:201501011200,62\n")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("\n第二条\n"))) << err.toStdString();
    EXPECT_TRUE(err.contains(state.LogPath)) << "the reason names the log";
}

// What stands at the run log's name is written only when it is a plain file (a learner's file
// there keeps its bytes and gains the entry); a link's target is never appended to and a pipe
// never holds the program. Each entry the log cannot take goes to the standard error with why.
TEST_F(ReporterTest, TheRunLogIsWrittenOnlyWhenItIsAPlainFile)
{
    using testsupport::Planted;
    const struct {
        const char* name;
        std::optional<Planted> entry; // nullopt: the learner's plain file
        const char* said; // on the standard error; empty: the entry is in the log
    } cases[] = {
        { "a link to a file elsewhere", Planted::Link, "a link has that name" },
        { "a pipe", Planted::Pipe, "not a regular file" },
        { "a folder", Planted::Folder, "a folder has that name" },
        { "the learner's file", std::nullopt, "" },
    };
    const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
    const QByteArray elsewhere = "the target's own bytes\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(state.LogPath).removeRecursively();
        QFile::remove(state.LogPath);
        testsupport::PlantedPipes pipes;
        writeFile(c.entry ? target : state.LogPath, c.entry ? elsewhere : "kept\r\n");
        if (c.entry) {
            ASSERT_TRUE(testsupport::plantAt(state.LogPath, *c.entry, pipes, target));
        }
        plat::clearPathCache();
        testing::internal::CaptureStderr();
        core::AppendLog(state.LogPath, QStringLiteral("条目"), kWhen);
        const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(pipes.fired()) << "the start would have waited for ever";
        if (!*c.said) {
            EXPECT_EQ(err, QString());
            EXPECT_EQ(log(), "kept\r\n" + entry(QStringLiteral("条目\r\n")));
            continue;
        }
        EXPECT_TRUE(err.contains(QStringLiteral("\n条目\n"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.said))) << err.toStdString();
        EXPECT_EQ(readFile(target), elsewhere);
        if (c.entry == Planted::Link) {
            EXPECT_TRUE(QFileInfo(state.LogPath).isSymLink());
        } else {
            EXPECT_FALSE(QFileInfo(state.LogPath).isFile());
        }
    }
}

TEST_F(ReporterTest, ReportArrivesWholeAtTheServer)
{
    LoopbackServer server(LoopbackServer::Mode::Answer, "ok");
    ASSERT_TRUE(server.listening());
    core::ErrorReporter reporter(
        state, services.http.get(), { server.baseUrl() + "/", {} }, [] { return kWhen; });
    state.BankVersion.clear();

    const QString description = QStringLiteral("a & b=c + d 100%#中文?");
    reporter.ReportError(QStringLiteral("readInfo"), -5, description, QStringLiteral(" &x=1"));

    ASSERT_TRUE(arrived(server.targets, 1));
    ASSERT_EQ(server.targets.size(), 1);
    EXPECT_TRUE(server.targets[0].startsWith(QStringLiteral("/up/error/submit.asp?")))
        << server.targets[0].toStdString();
    EXPECT_TRUE(server.targets[0].contains(QStringLiteral("&pver=&osver=")))
        << "an empty bank version is still sent as its key";
    const std::vector<std::pair<QString, QString>> expected {
        { "pronm", QStringLiteral("图像处理") },
        { "pver", QString() },
        { "osver", "6.1" },
        { "errsub", "readInfo" },
        { "errno", "-5" },
        { "errdescript", description + QStringLiteral(" &x=1") },
    };
    EXPECT_EQ(shelltest::queryItems(server.targets[0]), expected)
        << server.targets[0].toStdString();
}

// Before the start names the run log (a refused lock, the splash's pictures) a report is sent
// and goes to the standard error: no file is written, and the entry is not lost either.
TEST_F(ReporterTest, ReportBeforeTheRunLogPathIsSentButNotWritten)
{
    LoopbackServer server(LoopbackServer::Mode::Answer, "ok");
    core::ErrorReporter reporter(
        state, services.http.get(), { server.baseUrl(), {} }, [] { return kWhen; });
    reporter.install(state);
    state.LogPath.clear();

    testing::internal::CaptureStderr();
    core::fail(state, QStringLiteral("startload"), { 481, QStringLiteral("Invalid picture") });
    const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());

    EXPECT_TRUE(arrived(server.targets, 1));
    EXPECT_EQ(server.targets.size(), 1);
    EXPECT_TRUE(QDir(dir.path() + "/ksdata").isEmpty());
    EXPECT_TRUE(err.contains(QStringLiteral("软件运行提示:startloadInvalid picture")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("no run log yet"))) << err.toStdString();
}

// A report runs nothing of the program inside the failing statement: a timer that is due and
// the server's handling of the request wait until the statement is over. Failures that those
// handlers meet afterwards log and send their own reports, in order.
TEST_F(ReporterTest, AReportRunsNoHandlerInsideTheFailingStatement)
{
    QTcpServer server;
    QStringList targets;
    shelltest::serveRequests(server, [&](QTcpSocket* socket, const QByteArray& target) {
        targets << QString::fromLatin1(target);
        if (targets.size() == 1) {
            core::fail(state, QStringLiteral("tkup"), { 53, QStringLiteral("second") });
            core::fail(state, QStringLiteral("upload"), { 57, QStringLiteral("third") });
        }
        shelltest::reply(socket, "200 OK", {});
    });
    core::ErrorReporter reporter(state, services.http.get(),
        { QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()), {} },
        [] { return kWhen; });
    reporter.sendLimitMs = 30000; // never reached: every request is answered
    reporter.install(state);
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });

    const core::ErrorSite site(state, QStringLiteral("readInfo"));
    EXPECT_FALSE(site.check(plat::Status::failure(13, QStringLiteral("first"))));

    EXPECT_FALSE(timerRan) << "the report ran the program's events";
    EXPECT_TRUE(targets.isEmpty());
    EXPECT_EQ(state.ErrSub, QStringLiteral("readInfo"));
    ASSERT_TRUE(arrived(targets, 3));
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(log(),
        entry(QStringLiteral(
            "软件运行提示:readInfofirst\r\n系统版本:6.1,软件版本:201501011200,13\r\n\r\n"))
            + entry(QStringLiteral(
                "软件运行提示:tkupsecond\r\n系统版本:6.1,软件版本:201501011200,53\r\n\r\n"))
            + entry(QStringLiteral(
                "软件运行提示:uploadthird\r\n系统版本:6.1,软件版本:201501011200,57\r\n\r\n")));
    ASSERT_EQ(targets.size(), 3);
    EXPECT_EQ(shelltest::queryItems(targets[0])[5].second, QStringLiteral("first"));
    EXPECT_EQ(state.ErrSub, QStringLiteral("upload")); // the last handler's values stay
    EXPECT_EQ(state.ErrNo, 57);
}

TEST(ErrorSite, StoresTheFailureAndReportsOnlyFailures)
{
    core::AppState state;
    QStringList reports;
    state.errorSink = [&](QString tag, int number, QString description, QString extra) {
        reports << QStringLiteral("%1|%2|%3|%4").arg(tag).arg(number).arg(description, extra);
    };
    const core::ErrorSite site(state, QStringLiteral("fengmaincsh"));

    EXPECT_TRUE(site.check(plat::Status()));
    EXPECT_TRUE(site.check(plat::Result<int>(3)));
    EXPECT_FALSE(site.check(plat::Result<int>(plat::Error { 53, QStringLiteral("gone") })));

    EXPECT_EQ(reports, QStringList { QStringLiteral("fengmaincsh|53|gone|") });
    EXPECT_EQ(state.ErrSub, QStringLiteral("fengmaincsh"));
    EXPECT_EQ(state.ErrNo, 53);
    EXPECT_EQ(state.ErrDesc, QStringLiteral("gone"));
}

// A start keeps the last thirty runs' logs: its own (written or not yet) and the twenty-nine
// newest before it. Only plain files named as the program names its run logs go, the oldest
// first: names that merely look like them, a folder and a link named like one (and the link's
// target) stay, though the times they name are older than every log.
TEST(RunLogs, TheLastThirtyRunsAreKeptAndNothingElseIsRemoved)
{
    enum Kind { File, Folder, Link };
    const struct {
        const char* name;
        Kind kind;
    } lookAlikes[] = {
        { "20240101080000.TXT", File },
        { "2024010108000.txt", File }, // 13 digits
        { "202401010800000.txt", File }, // 15 digits
        { "2024010108000a.txt", File },
        { "x20240101080000.txt", File },
        { "20240101080000.txt.bak", File },
        { "20240101080000.log", File },
        { "20241301080000.txt", File }, // month 13
        { "20240230080000.txt", File }, // 30 February
        { "20240101250000.txt", File }, // hour 25
        { "20240102080000.txt", Folder },
        { "20240103080000.txt", Link },
    };
    for (const bool currentWritten : { false, true }) {
        SCOPED_TRACE(currentWritten ? "this run's log written" : "this run's log not yet written");
        QTemporaryDir dir;
        const QString ksdata = dir.filePath(QStringLiteral("ksdata"));
        const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
        writeFile(target, "not a log");
        QStringList logs; // a day apart, the oldest first
        for (int day = 0; day < 31; ++day)
            logs << core::runLogPath(
                dir.path(), QDateTime(QDate(2025, 1, 1).addDays(day), QTime(8, 0, 0)));
        for (const QString& log : std::as_const(logs))
            writeFile(log, QFileInfo(log).fileName().toUtf8());
        for (const auto& l : lookAlikes) {
            const QString path = ksdata + QLatin1Char('/') + QLatin1String(l.name);
            if (l.kind == File)
                writeFile(path, l.name);
            else if (l.kind == Folder)
                writeFile(path + QStringLiteral("/inside"), "inside");
            else
                ASSERT_TRUE(QFile::link(target, path));
        }
        const QString current
            = core::runLogPath(dir.path(), QDateTime(QDate(2025, 3, 1), QTime(9, 0, 0)));
        if (currentWritten)
            writeFile(current, "this run");

        core::AppState state;
        QStringList reports;
        state.errorSink
            = [&](QString, int, QString description, QString) { reports << description; };
        core::removeOldRunLogs(current, core::ErrorSite(state, QStringLiteral("updataexe")));

        for (int i = 0; i < logs.size(); ++i)
            EXPECT_EQ(QFileInfo::exists(logs[i]), i >= 2) << logs[i].toStdString();
        EXPECT_EQ(QFileInfo::exists(current), currentWritten);
        for (const auto& l : lookAlikes) {
            const QString path = ksdata + QLatin1Char('/') + QLatin1String(l.name);
            if (l.kind == File)
                EXPECT_EQ(readFile(path), QByteArray(l.name)) << l.name;
            else if (l.kind == Folder)
                EXPECT_EQ(readFile(path + QStringLiteral("/inside")), QByteArray("inside"));
            else
                EXPECT_TRUE(QFileInfo(path).isSymLink()) << l.name;
        }
        EXPECT_EQ(readFile(target), QByteArray("not a log"));
        EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    }
}

TEST(ServerConfig, ReadsTheOptionalIniFile)
{
    struct Case {
        const char* name;
        const char* ini; // nullptr: no file
        QString report;
        QString update;
    };
    const Case cases[] = {
        { "no file", nullptr, {}, {} },
        { "both", "[server]\nreport=http://127.0.0.1:8080/\nupdate = http://up.example/base//\n",
            "http://127.0.0.1:8080", "http://up.example/base" },
        { "update only", "[server]\nupdate=http://up.example\n", {}, "http://up.example" },
        { "other section", "[other]\nreport=http://x\n", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (c.ini)
            writeFile(dir.path() + "/server.ini", c.ini);
        const core::ServerConfig config = core::readServerConfig(dir.path());
        EXPECT_EQ(config.reportBaseUrl, c.report);
        EXPECT_EQ(config.updateBaseUrl, c.update);
    }
}

// The file is read whole at every start: within its limit it is read; one byte past it, or a pipe
// in its place (which would hold the start for ever), configures no server.
TEST(ServerConfig, IsReadOnlyAsAPlainFileWithinItsLimit)
{
    const QByteArray ini = "[server]\nupdate=http://up.example\n";
    for (const qint64 size : { core::kMaxServerConfigBytes, core::kMaxServerConfigBytes + 1 }) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        writeFile(dir.path() + "/server.ini", ini + QByteArray(size - ini.size(), '\n'));
        EXPECT_EQ(core::readServerConfig(dir.path()).updateBaseUrl,
            size > core::kMaxServerConfigBytes ? QString() : QStringLiteral("http://up.example"));
    }
    QTemporaryDir dir;
    testsupport::PlantedPipes pipes;
    ASSERT_TRUE(pipes.plant(dir.path() + "/server.ini"));
    plat::clearPathCache();
    EXPECT_EQ(core::readServerConfig(dir.path()).updateBaseUrl, QString());
    EXPECT_FALSE(pipes.fired());
}

} // namespace
