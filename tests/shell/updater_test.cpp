// The question-bank updater: the decisions on the update list, and whole update runs of the window
// against an update server on the loopback interface.

#include "shell/frmupdata.h"
#include "shell/updater.h"

#include "core/appstate.h"
#include "core/errorreport.h"
#include "loopbackserver.h"
#include "platform/services.h"
#include "platform/text.h"
#include "printers.h"
#include "records/bankchange.h"
#include "records/operation.h"
#include "records/recordfiles.h"
#include "records/recordio.h"
#include "shell/bankcheck.h"
#include "support/driven.h"
#include "support/fakeservices.h"
#include "support/numericencoding.h"
#include "support/pacedwriter.h"
#include "support/skins.h"
#include "support/testsupport.h"
#include "support/virtualclock.h"
#include "widgets/msgbox.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::buttonStrip;
using testsupport::skinPicture;

using shell::FrmUpdata;
using shell::UpdateCheck;
using shelltest::LoopbackServer;
using testsupport::readFile;
using testsupport::writeFile;

const QString kInstalled = QStringLiteral("201501011200");
// An update list holds at most ten thousand lines, the version line among them.
constexpr int kListLinesAllowed = 10000;
const QString kUpToDate = QStringLiteral("已是最新版本，无需升级。");
const QString kQuestion = QStringLiteral("题库有新文件，是否要进行升级？");
// The server paths of the list and the advert, as the window asks for them.
const QString kListPath = QStringLiteral("/up/plmrx/图像处理/tx/288895.txt");
const QString kAdvertPath = QStringLiteral("/up/ad/ps/170100.rar");

// A small picture, as a bank's picture files are; `tag` tells the pictures apart.
QByteArray picture(const char* tag)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    image.setText(QStringLiteral("tag"), QString::fromUtf8(tag));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lists compare as text, so that a failure shows them readably.
QString lines(const QStringList& l) { return l.join(QLatin1Char('\n')); }

// The decisions ----------------------------------------------------------------------------------

TEST(UpdDecisions, ReplyVersionAgainstTheInstalledOne)
{
    struct Case {
        const char* reply;
        QString installed;
        UpdateCheck expected;
    };
    const Case cases[] = {
        { "201601011200\r\nD201601011200l30001", kInstalled, UpdateCheck::Newer },
        { "201501011201", kInstalled, UpdateCheck::Newer },
        { "201501011200", kInstalled, UpdateCheck::UpToDate },
        { "201412312359\r\n", kInstalled, UpdateCheck::UpToDate },
        { "201601011200", QString(), UpdateCheck::Newer }, // no bank version file yet
        { "201601011200 more text after the stamp", kInstalled, UpdateCheck::Newer },
        { "  201601011200  ", kInstalled, UpdateCheck::Newer },
        // A shorter stamp compares unpadded: a year alone is older than every stamp of that
        // year, and newer than none at all.
        { "2015", kInstalled, UpdateCheck::UpToDate },
        { "2026\r\nD202601011200l30001", QStringLiteral("202601011200"), UpdateCheck::UpToDate },
        { "2016", QString(), UpdateCheck::Newer },
        { "2016\r\n01011200", QString(), UpdateCheck::Newer },
        { "20160101120x", QString(), UpdateCheck::Newer },
        // Not a list: the check failed, whatever the installed version.
        { "191601011200", QString(), UpdateCheck::Failed },
        { "<html>busy</html>", QString(), UpdateCheck::Failed },
        { "", QString(), UpdateCheck::Failed },
        { "error-timeout，网络状况不好，请重试！", QString(), UpdateCheck::Failed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(shell::judgeUpdateReply(QString::fromUtf8(c.reply), c.installed), c.expected);
    }
}

// The list's reading gives each file line's folder, stamp and name, and the names they become
// here and on the server. Lines the reading refuses are in the check's table below.
TEST(UpdDecisions, ListLinesGiveFoldersStampsAndNames)
{
    const QStringList lines = {
        "201601011200",
        "D201601011202l30001",
        "",
        "  E201601011205pic001.gif  ",
        "M201601011207ksxt.exe",
        "K201601011209288863.txt",
    };
    struct Expected {
        QString folder, stamp, name, local, server;
    };
    const Expected expected[] = {
        { "tx/", "201601011202", "l30001", "l30001.mxy", "l30001.rar" },
        { "examdata/", "201601011205", "pic001.gif", "pic001.gif", "pic001.rar" },
        { "", "201601011207", "ksxt.exe", "ksxt.exe", "ksxt.rar" },
        { "ksdata/", "201601011209", "288863.txt", "288863.txt", "288863.rar" },
    };
    const shell::UpdateListReading read = shell::readUpdateList(lines, QStringLiteral("tx"));
    ASSERT_FALSE(read.fault.has_value());
    const auto& entries = read.entries;
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(entries[i].folderPart, expected[i].folder);
        EXPECT_EQ(entries[i].stamp, expected[i].stamp);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].localName(), expected[i].local);
        EXPECT_EQ(entries[i].serverName(), expected[i].server);
    }
}

// A listed name is any name of a file in its folder, as the bank's server may write it; only a
// name that leads out of the folder, or that no file can have, is refused.
TEST(UpdDecisions, ListedNamesStayInTheirFolder)
{
    // The local name of 251 letters is 255 bytes with its ".mxy": the most a file name holds.
    const std::string longest(251, 'a');
    const std::pair<std::string, bool> cases[] = {
        { "l30001", true },
        { "pic001.gif", true },
        { "ver_2-1.txt", true },
        { "题库说明.txt", true },
        { "pic001.jpeg", true },
        { "two words.txt", true },
        { "..hidden", true },
        { "tab\there", true },
        { longest, true },
        { longest + "a", false },
        { "", false },
        { ".", false },
        { "..", false },
        { "../../evil1", false },
        { "..\\evil2.txt", false },
        { "sub/file01", false },
        { "/etc/passwd", false },
        { "C:\\Windows\\x.dll", false },
        { "l30001\n", false },
        { "l30" + std::string(1, '\0') + "01", false },
    };
    for (const auto& [name, listed] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shell::isListedFileName(QString::fromStdString(name)), listed);
    }
}

// The whole list is checked before it is believed. A list as a bank's server writes it passes,
// with the edges that real names and stamps reach; each damage is found at its line.
TEST(UpdDecisions, TheListIsCheckedWholeLineByLine)
{
    using shell::ListDamage;
    const QString longest(251, u'a');
    QStringList atMost = { "201601011200" };
    while (atMost.size() < kListLinesAllowed)
        atMost << "D201601011200l30001";
    struct Case {
        const char* name;
        QStringList lines;
        std::optional<shell::UpdateListFault> fault;
    };
    const Case cases[] = {
        { "a bank's list",
            { "  201601011200  ", "D201601011200288801", "D201601011200l38180.mxy",
                "K201601011200288862", "K201601011200288863.txt", "E201601011200pic001.gif",
                "M201601011200ico00.CUR", "M201601011200sMenu.sys", "M201601011200ksxt.exe",
                "M201601011200ver_2-1.txt", "", "   " },
            std::nullopt },
        { "a leap day and the last minute", { "201602292359", "D201602292359l30001" },
            std::nullopt },
        { "the longest name", { "201601011200", "D201601011200" + longest }, std::nullopt },
        { "as many lines as a list may have", atMost, std::nullopt },
        { "nothing at all", {}, shell::UpdateListFault { ListDamage::NotAVersion, 1 } },
        { "no version line", { "D201601011200l30001" }, { { ListDamage::NotAVersion, 1 } } },
        { "a year alone", { "2016", "D201601011200l30001" }, { { ListDamage::NotAVersion, 1 } } },
        { "a name one character too long", { "201601011200", "D201601011200a" + longest },
            { { ListDamage::FileName, 2 } } },
        { "a name leaving its folder", { "201601011200", "E201601011200../../pic001.gif" },
            { { ListDamage::FileName, 2 } } },
        { "a byte that is not text",
            { "201601011200", "D201601011200l3000" + QString(QChar::ReplacementCharacter) },
            { { ListDamage::NotText, 2 } } },
        { "a control character", { "201601011200", "D201601011200l3000\x01" },
            { { ListDamage::NotText, 2 } } },
        { "one line too many", atMost + QStringList { "" },
            { { ListDamage::TooManyLines, 10001 } } },
        // The version line is the one the check compares: it begins with a stamp.
        { "a stamp of another century", { "191601011200", "D201601011200l30001" },
            { { ListDamage::NotAVersion, 1 } } },
        { "a stamp of no real month", { "201613011200", "D201601011200l30001" },
            { { ListDamage::NotAVersion, 1 } } },
        { "a file the program keeps for itself",
            { "201601011200", "D201601011200l30001", "K201601011200journal.ksj" },
            { { ListDamage::OwnedName, 3 } } },
    };
    // Here the journal's name alone stands for the names the program keeps.
    const auto owned
        = [](const QString& file) { return file == QStringLiteral("ksdata/journal.ksj"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::UpdateListReading read
            = shell::readUpdateList(c.lines, QStringLiteral("tx"), owned);
        const std::optional<shell::UpdateListFault> fault = read.fault;
        if (fault) {
            EXPECT_TRUE(read.entries.empty()) << "a damaged list names no file";
        }
        ASSERT_EQ(fault.has_value(), c.fault.has_value());
        if (fault) {
            EXPECT_EQ(int(fault->damage), int(c.fault->damage));
            EXPECT_EQ(fault->line, c.fault->line);
        }
    }
}

// What is not damage is read as the bank's server writes it: the stamp of a padded line 1 with
// what follows it unread, lines of 18 characters or fewer and later lines beginning "20"
// skipped, a folder code that is not "D", "K", "E" or "M" (lower case too) keeping the folder of
// the file line before it (the program folder before any), a file's stamp compared as the text
// it is, and a name of any characters that stays in its folder.
TEST(UpdDecisions, WhatIsNotDamageIsReadAsTheBanksServerWritesIt)
{
    const QStringList lines = {
        " 202701011200 new bank ",
        "x202701011200first1", // before any folder: the program folder
        "D202701011200l30001",
        "d202701011201lower1", // the data folder still
        "K202701011200abcde", // 18 characters: skipped, no folder set
        "202701011200l30002abc", // begins "20": skipped
        "E202702301200pic001.jpeg", // the 30th of February, compared as text
        "?202701011202题库说明.txt", // examdata still
        "   ",
    };
    struct Expected {
        QString folder, stamp, local, server;
    };
    const Expected expected[] = {
        { "", "202701011200", "first1.mxy", "first1.rar" },
        { "tx/", "202701011200", "l30001.mxy", "l30001.rar" },
        { "tx/", "202701011201", "lower1.mxy", "lower1.rar" },
        { "examdata/", "202702301200", "pic001.jpeg", "pic001..rar" },
        { "examdata/", "202701011202", "题库说明.txt", "题库说明.rar" },
    };
    EXPECT_EQ(shell::serverBankVersion(lines.join("\r\n")), "202701011200");
    const shell::UpdateListReading read = shell::readUpdateList(lines, QStringLiteral("tx"));
    ASSERT_FALSE(read.fault.has_value()) << read.fault->line;
    ASSERT_EQ(read.entries.size(), std::size(expected));
    for (size_t i = 0; i < read.entries.size(); ++i) {
        SCOPED_TRACE(expected[i].local.toStdString());
        EXPECT_EQ(read.entries[i].folderPart, expected[i].folder);
        EXPECT_EQ(read.entries[i].stamp, expected[i].stamp);
        EXPECT_EQ(read.entries[i].localName(), expected[i].local);
        EXPECT_EQ(read.entries[i].serverName(), expected[i].server);
    }
}

TEST(UpdDecisions, StampsAndTheProgramsOwnFile)
{
    EXPECT_TRUE(shell::needsDownload(shell::kMissingFileStamp, "201601011200"));
    EXPECT_TRUE(shell::needsDownload("201601011159", "201601011200"));
    EXPECT_FALSE(shell::needsDownload("201601011200", "201601011200"));
    EXPECT_FALSE(shell::needsDownload("202401011200", "201601011200"));

    EXPECT_TRUE(shell::isProgramFile("ksxt.exe", "ksxt"));
    EXPECT_TRUE(shell::isProgramFile("KSXT.EXE", "ksxt"));
    EXPECT_TRUE(shell::isProgramFile("ksxt.exe", "ksxt.exe"));
    EXPECT_FALSE(shell::isProgramFile("ksxt.mxy", "ksxt"));
    EXPECT_FALSE(shell::isProgramFile("ksxt.exe_bak", "ksxt"));

    EXPECT_EQ(shell::dataFolderName("/opt/ks/tx/", "/opt/ks"), "tx");
}

TEST(UpdDecisions, LocalStampIsTheLastChangeToTheMinute)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/f.mxy";
    EXPECT_EQ(shell::localFileStamp(path), shell::kMissingFileStamp);
    writeFile(path, "x");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(
        QDateTime(QDate(2016, 1, 2), QTime(3, 4, 59)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(shell::localFileStamp(path), "201601020304");
}

// Update runs of the window --------------------------------------------------------------------

// An update server that answers each path from a table: at once, with an error status, never,
// cut short (the body's length announced, its first 19 bytes sent, the connection closed), or
// with a reply of its own (`raw`, status line, headers and body, after which the connection
// closes).
class UpdateServer {
public:
    struct Route {
        int status = 200;
        QByteArray body {};
        bool hang = false;
        bool cut = false;
        QByteArray raw {};
    };

    UpdateServer()
    {
        shelltest::serveRequests(server, [this](QTcpSocket* socket, const QByteArray& target) {
            const QString path = QUrl::fromPercentEncoding(target);
            paths << path;
            latest = socket;
            if (arrived)
                arrived(path);
            const auto it = routes.find(path);
            const Route route = it == routes.end() ? Route { 404, "no such file" } : it->second;
            const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: "
                + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
            if (!route.raw.isEmpty()) {
                socket->write(route.raw);
                socket->disconnectFromHost();
            } else if (route.cut) {
                socket->write(head + route.body.left(19));
                socket->disconnectFromHost();
            } else if (!route.hang) {
                shelltest::reply(socket, QByteArray::number(route.status) + " X", route.body);
            }
        });
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    }

    std::map<QString, Route> routes {}; // by decoded path; other paths get 404
    QStringList paths {}; // decoded, in arrival order
    std::function<void(const QString& path)> arrived {}; // told of each request as it arrives
    QPointer<QTcpSocket> latest {}; // the latest request's connection

private:
    QTcpServer server {};
};

// A program folder (data folder "tx" with the installed bank version, ksdata, examdata) and the
// system on a virtual clock, with fake shell and message boxes and real HTTP whose time limits
// run on that clock too: a limit passes when a test moves time on, never because the machine
// is slow.
class UpdaterApp {
public:
    UpdaterApp(const QString& programDir, const QString& updateBaseUrl)
        : programDir(programDir)
    {
        for (const char* sub : { "tx", "ksdata", "examdata" })
            QDir(programDir).mkpath(sub);
        if (!updateBaseUrl.isEmpty())
            writeFile(programDir + "/server.ini", ("[server]\nupdate=" + updateBaseUrl).toUtf8());
        if (!QFile::exists(programDir + "/tx/288895.mxy"))
            writeFile(programDir + "/tx/288895.mxy", kInstalled.toLatin1() + "\r\n");

        plat::Services services = testsupport::makeFakeServices();
        services.http = plat::makeRealServices(programDir + "/reg.ini").http;
        run.emplace(programDir, std::move(services));
        sys = &run->sys;
        sys->services().http->timeLimitClock = &run->clock;
        // A listed file that stops coming is given up after a second without a byte.
        sys->services().http->stallLimitMs = 1000;
        driver = &run->driver;

        auto& st = sys->state;
        st.ModuleNo = 7; // the module-number file "7" belongs to it
        st.ModuleName = QStringLiteral("图像处理");
        st.ModuleShortName = QStringLiteral("图像处理");
        st.ProductInfo[12] = QStringLiteral("ps");
        st.AppTitle = QStringLiteral("练习系统——图像处理模块");
        st.SkinPath = programDir + "/tx/";
        // What the home screen reads from the bank version file before it opens the window.
        st.BankVersion = plat::trimSpaces(
            plat::readLines(st.SkinPath + "288895.mxy").valueOr({ QString() }).value(0));
        st.UpdaterVisible = 1;
        st.errorSink = [this](QString tag, int, QString description, QString) {
            reports << tag + ": " + description;
        };
    }
    // Opens the window as the home screen does and lets its timer run the check.
    FrmUpdata& open(shell::UpdateLimits limits = { 1000, 1000, 500 })
    {
        FrmUpdata& f = sys->form<FrmUpdata>();
        f.limits = limits;
        f.show();
        driver->advance(100);
        return f;
    }

    testsupport::FakeShell& shell()
    {
        return static_cast<testsupport::FakeShell&>(*sys->services().shell);
    }
    testsupport::FakeMessageBoxes& boxes()
    {
        return static_cast<testsupport::FakeMessageBoxes&>(*sys->services().messageBoxes);
    }
    QString file(const QString& relative) const { return programDir + "/" + relative; }

    QString programDir {};
    std::optional<testsupport::DrivenSystem> run {};
    core::System* sys = nullptr;
    testsupport::HeadlessDriver* driver = nullptr;
    QStringList reports {}; // "tag: description" of every failure reported
};

// Writes a file whose last change lies in 2015, before every stamp the tests list.
void writeOld(const QString& path, const QByteArray& bytes)
{
    writeFile(path, bytes);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(
        QDateTime(QDate(2015, 6, 1), QTime(8, 0)), QFileDevice::FileModificationTime));
}

QString updatedText(int successful, int attempted)
{
    return QStringLiteral("已更新%1/%2文件。请重新打开软件！").arg(successful).arg(attempted);
}

// Where the server keeps a listed file: its folder under the module's, its name as ".rar".
QString serverPathOf(const QString& local)
{
    const QString folder = QFileInfo(local).path() == "." ? "" : QFileInfo(local).path() + "/";
    return QStringLiteral("/up/plmrx/图像处理/") + folder + QFileInfo(local).completeBaseName()
        + ".rar";
}

// After a one-file update: either the file and the list copy were taken and the learner is told
// one of one, or the old file and the installed version stay and the notice names the file.
void expectTakenOrKept(UpdaterApp& app, const QString& local, bool taken, const QByteArray& whole,
    const QByteArray& old, const QByteArray& list)
{
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    const QString said = app.boxes().shown[1].text;
    if (taken) {
        EXPECT_EQ(readFile(app.file(local)), whole);
        EXPECT_EQ(readFile(app.file("tx/288895.mxy")), list);
        EXPECT_EQ(said, updatedText(1, 1));
    } else {
        EXPECT_EQ(readFile(app.file(local)), old);
        EXPECT_EQ(readFile(app.file("tx/288895.mxy")), kInstalled.toLatin1() + "\r\n");
        EXPECT_TRUE(said.startsWith(updatedText(0, 1))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString(local).replace('/', '\\'))) << said.toStdString();
    }
}

TEST(UpdWindow, CheckWithoutANewerListLeavesTheWindowOpen)
{
    struct Case {
        const char* name;
        LoopbackServer::Mode mode;
        QByteArray body;
        bool configured;
        QString label2;
    };
    using Mode = LoopbackServer::Mode;
    const QString failed = shell::kUpdateCheckFailedText;
    const Case cases[] = {
        { "equal version", Mode::Answer, "201501011200\r\nD201601011200l30001\r\n", true,
            kUpToDate },
        { "older version", Mode::Answer, "201412010800\r\n", true, kUpToDate },
        { "not a list", Mode::Answer, "<html>busy</html>", true, failed },
        { "the installed version's year alone", Mode::Answer, "2015\r\n", true, kUpToDate },
        { "error reply", Mode::NotFound, "201601011200\r\n", true, failed },
        { "no server configured", Mode::Answer, "201601011200\r\n", false, failed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        LoopbackServer server(c.mode, c.body);
        ASSERT_TRUE(server.listening());
        UpdaterApp app(dir.path(), c.configured ? server.baseUrl() : QString());

        FrmUpdata& f = app.open();

        EXPECT_TRUE(f.visible());
        EXPECT_EQ(f.ui().Label2.caption(), c.label2);
        EXPECT_EQ(f.ui().LblVer.caption(), kInstalled);
        EXPECT_EQ(f.ui().Label1.caption(), QStringLiteral("最新题库版本是：") + kInstalled);
        EXPECT_TRUE(app.boxes().shown.empty()) << "no question";
        EXPECT_FALSE(app.sys->ended());
        QStringList asked;
        for (const QString& t : server.targets)
            asked << QUrl::fromPercentEncoding(t.toUtf8());
        const QStringList expected
            = c.configured ? QStringList { kAdvertPath, kListPath } : QStringList {};
        EXPECT_EQ(lines(asked), lines(expected));
        EXPECT_EQ(readFile(app.file("tx/288895.mxy")), "201501011200\r\n");

        // The check runs once per load.
        app.driver->advance(1000);
        EXPECT_EQ(server.targets.size(), asked.size());
        app.driver->click(f.ui().Command1.control());
        EXPECT_FALSE(f.isLoaded());
    }
}

TEST(UpdWindow, DecliningTheUpdateHidesTheWindowAndFetchesNothing)
{
    QTemporaryDir dir;
    UpdateServer server;
    const QByteArray list = "201601011200\r\nD201601011200l30001\r\n";
    server.routes[kListPath] = { 200, list };
    UpdaterApp app(dir.path(), server.baseUrl());
    app.boxes().answers = { false };

    FrmUpdata& f = app.open();

    ASSERT_EQ(app.boxes().shown.size(), 1u);
    EXPECT_EQ(app.boxes().shown[0].kind, plat::MessageBoxes::Kind::Question);
    EXPECT_EQ(app.boxes().shown[0].text, kQuestion);
    EXPECT_EQ(app.boxes().shown[0].title, QStringLiteral("升级软件"));
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(app.sys->ended());
    EXPECT_EQ(lines(server.paths), lines({ kAdvertPath, kListPath, kListPath }));
    EXPECT_FALSE(QFile::exists(app.file("tx/l30001.mxy")));
    EXPECT_EQ(readFile(app.file("tx/288895.mxy")), "201501011200\r\n");

    // Shown again without a new load: no second check.
    f.show();
    app.driver->advance(1000);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(server.paths.size(), 3);
}

TEST(UpdWindow, FetchesTheListedFilesThatAreNewerThanTheLocalOnes)
{
    QTemporaryDir dir;
    UpdateServer server;
    const QByteArray list = "201601011200\r\n"
                            "D201601011200l30001\r\n" // missing here
                            "K201601011200288863.txt\r\n" // changed here after the stamp
                            "E201601011200pic001.gif\r\n"; // changed here before the stamp
    server.routes[kListPath] = { 200, list };
    server.routes[kAdvertPath] = { 200, "广告" };
    const QString base = QStringLiteral("/up/plmrx/图像处理/");
    server.routes[base + "tx/l30001.rar"] = { 200, picture("new l30001") };
    server.routes[base + "ksdata/288863.rar"] = { 200, "must not be fetched" };
    server.routes[base + "examdata/pic001.rar"] = { 200, picture("new picture") };
    writeFile(dir.path() + "/ksdata/288863.txt", "learner's own");
    writeOld(dir.path() + "/examdata/pic001.gif", "old picture");
    UpdaterApp app(dir.path(), server.baseUrl());

    app.open();

    EXPECT_EQ(lines(server.paths),
        lines({ kAdvertPath, kListPath, kListPath, base + "tx/l30001.rar",
            base + "examdata/pic001.rar" }));
    EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), picture("new l30001"));
    EXPECT_EQ(readFile(app.file("examdata/pic001.gif")), picture("new picture"));
    EXPECT_EQ(readFile(app.file("ksdata/288863.txt")), "learner's own");
    EXPECT_EQ(readFile(app.file("ksdata/170100.mxy")), "广告");
    EXPECT_EQ(readFile(app.file("ksdata/288895.mxy")), list);
    EXPECT_EQ(readFile(app.file("tx/288895.mxy")), list);
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    EXPECT_EQ(app.boxes().shown[1].kind, plat::MessageBoxes::Kind::Information);
    EXPECT_EQ(app.boxes().shown[1].text, updatedText(2, 2));
    EXPECT_EQ(app.boxes().shown[1].title, QStringLiteral("练习系统——图像处理模块"));
    EXPECT_TRUE(app.shell().started.empty());
    EXPECT_TRUE(app.sys->ended());
    EXPECT_EQ(lines(app.reports.filter("tkup")), QString());
}

TEST(UpdWindow, AFailedDownloadKeepsTheOldFileAndIsFetchedByTheNextCheck)
{
    struct Case {
        const char* name;
        UpdateServer::Route failing;
        QString why; // as the notice names the file
    };
    const Case cases[] = {
        { "error reply", { 500, "server error page" }, "服务器答复500，未发送整个文件" },
        { "no reply within the limit", { 200, "", true }, "下载超时，已收到0字节" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        UpdateServer server;
        const QByteArray list = "201601011200\r\n"
                                "D201601011200l30001\r\n"
                                "D201601011200l30002\r\n"
                                "D201601011200l30003\r\n";
        const QString base = QStringLiteral("/up/plmrx/图像处理/tx/");
        server.routes[kListPath] = { 200, list };
        server.routes[base + "l30001.rar"] = { 200, picture("new 1") };
        server.routes[base + "l30002.rar"] = c.failing;
        server.routes[base + "l30003.rar"] = { 200, picture("new 3") };
        writeOld(dir.path() + "/tx/l30002.mxy", "old 2");
        {
            UpdaterApp app(dir.path(), server.baseUrl());
            QObject duringTheRun; // what is still queued at the end goes with it
            // The file that never comes is waited for to the last millisecond of its limit and
            // no longer; should the wait go on, it arrives whole.
            bool dueAtItsLimit = false;
            server.arrived = [&](const QString& path) {
                if (c.failing.hang && path == base + "l30002.rar")
                    dueAtItsLimit = testsupport::holdToTheLimit(
                        app.run->clock, 1000, duringTheRun, [socket = server.latest] {
                            if (socket)
                                shelltest::reply(socket, "200 OK", picture("too late"));
                        });
            };
            app.open();
            server.arrived = {};

            EXPECT_EQ(dueAtItsLimit, c.failing.hang);
            ASSERT_EQ(app.boxes().shown.size(), 2u);
            EXPECT_EQ(app.boxes().shown[1].text,
                updatedText(2, 3)
                    + "\r\n\r\n以下文件未能完整下载，未替换，原文件保留，下次更新时重新下载：\r\n"
                      "tx\\l30002.mxy（"
                    + c.why + "）");
            EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), picture("new 1"));
            EXPECT_EQ(readFile(app.file("tx/l30002.mxy")), "old 2");
            EXPECT_EQ(readFile(app.file("tx/l30003.mxy")), picture("new 3"));
            EXPECT_EQ(readFile(app.file("tx/288895.mxy")), "201501011200\r\n");
            EXPECT_TRUE(app.sys->ended());
            EXPECT_EQ(QDir(app.file("tx")).entryList(QDir::Files | QDir::Hidden).size(), 4)
                << "no temporary file left behind";
        }

        // The next start still has the old bank version, so the list is newer and only the
        // missing file is fetched.
        server.routes[base + "l30002.rar"] = { 200, picture("new 2") };
        server.paths.clear();
        UpdaterApp again(dir.path(), server.baseUrl());
        again.open();
        EXPECT_EQ(lines(server.paths.filter(base + "l3")), base + "l30002.rar");
        ASSERT_EQ(again.boxes().shown.size(), 2u);
        EXPECT_EQ(again.boxes().shown[1].text, updatedText(1, 1));
        EXPECT_EQ(readFile(again.file("tx/l30002.mxy")), picture("new 2"));
        EXPECT_EQ(readFile(again.file("tx/288895.mxy")), list);
    }
}

TEST(UpdWindow, TheProgramsOwnFileWaitsBesideItForTheOutsideUpdater)
{
    struct Case {
        const char* name;
        UpdateServer::Route program;
        bool fetched;
    };
    const Case cases[] = {
        { "downloaded", { 200, "new program" }, true },
        { "download failed", { 404, "no such file" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        UpdateServer server;
        const QByteArray list = "201601011200\r\nM201601011200ksxt.exe\r\n";
        server.routes[kListPath] = { 200, list };
        server.routes["/up/plmrx/图像处理/ksxt.rar"] = c.program;
        writeOld(dir.path() + "/ksxt.exe", "running program");
        UpdaterApp app(dir.path(), server.baseUrl());

        app.open();

        const QString bak = app.file("ksxt.exe_bak");
        EXPECT_EQ(readFile(app.file("ksxt.exe")), "running program");
        EXPECT_EQ(QFile::exists(bak), c.fetched);
        EXPECT_TRUE(app.sys->ended());
        if (c.fetched) {
            EXPECT_EQ(readFile(bak), "new program");
            EXPECT_EQ(readFile(app.file("uprun.dll")), bak.toUtf8() + "\r\n");
            ASSERT_EQ(app.shell().started.size(), 1u);
            EXPECT_EQ(app.shell().started[0].first, app.file("duveda.rar"));
            EXPECT_TRUE(app.shell().started[0].second.isEmpty());
        } else {
            EXPECT_FALSE(QFile::exists(app.file("uprun.dll")));
            EXPECT_TRUE(app.shell().started.empty());
        }
    }
}

// Every file (and link and folder) under `dir`, as paths relative to it.
QStringList filesUnder(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A list damaged in any field is refused whole before anything is fetched: once a random list of
// 900 KB beginning "2099" made thousands of requests and left files with garbage names in every
// folder, and names that left their folder were refused one by one while the rest was believed.
// Now the server sees no request for a file, nothing is written (not even the list's own copy),
// the learner is told why and the program goes on as it was.
TEST(UpdWindow, ADamagedListIsRefusedWholeAndNothingIsFetchedOrWritten)
{
    QTemporaryDir root;
    const QString programDir = root.path() + "/prog";
    QByteArray random = "2099";
    QRandomGenerator bytes(42);
    while (random.size() < 900 * 1024)
        random.append(char(bytes.bounded(256)));
    QByteArray tooMany = "201601011200\r\n";
    for (int n = 0; n < kListLinesAllowed; ++n)
        tooMany += "D201601011200l30001\r\n";
    const QByteArray head = "201601011200\r\n";
    const struct {
        const char* name;
        QByteArray list;
        const char* said; // the reason the learner is given; "" for any
    } cases[] = {
        { "a stamp with a letter", "20160101120x\r\nD201601011200l30001\r\n", "第1行不是版本号" },
        { "a stamp of no real month", "201613011200\r\nD201601011200l30001\r\n",
            "第1行不是版本号" },
        { "a name with a slash", head + "D201601011200sub/l30001\r\n", "第2行的文件名不合规" },
        { "a name leaving its folder", head + "D201601011200../../evil1\r\n",
            "第2行的文件名不合规" },
        { "a name with a backslash", head + "K201601011200..\\evil2.txt\r\n",
            "第2行的文件名不合规" },
        { "an absolute path", head + "M201601011200" + (root.path() + "/evil3.txt").toUtf8(),
            "第2行的文件名不合规" },
        { "a name leaving its folder after an unknown code",
            head + "D201601011200l30001\r\nx201601011200../evil4\r\n", "第3行的文件名不合规" },
        { "control bytes in a name",
            head
                + "D201601011200l30\x01\x7f"
                  "01\r\n",
            "第2行含有不是文字的字节" },
        { "a NUL in a name", head + QByteArray("D201601011200l30001\0.mxy\r\n", 26),
            "第2行含有不是文字的字节" },
        { "a name too long", head + "D201601011200" + QByteArray(252, 'a') + "\r\n",
            "第2行的文件名不合规" },
        { "too many lines", tooMany, "共10001行，行数过多" },
        { "900 KB of random bytes beginning 2099", random, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
        UpdateServer server;
        server.routes[kListPath] = { 200, c.list };
        for (const char* file : { "tx/l30001.rar", "tx/l30002.rar", "tx/sub/l30001.rar" })
            server.routes[QStringLiteral("/up/plmrx/图像处理/") + file] = { 200, "a file" };
        // The copy an earlier update left stays as it was.
        const QByteArray oldCopy = kInstalled.toLatin1() + "\r\nD201501011200l30001\r\n";
        QDir().mkpath(programDir + "/ksdata");
        writeFile(programDir + "/ksdata/288895.mxy", oldCopy);
        UpdaterApp app(programDir, server.baseUrl());
        const QStringList expectedFiles = filesUnder(programDir);
        FrmUpdata& f = app.sys->form<FrmUpdata>();

        app.open();

        EXPECT_EQ(
            lines(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)), "prog");
        EXPECT_EQ(lines(server.paths.filter("plmrx")), lines({ kListPath, kListPath }))
            << "no file was asked for";
        EXPECT_EQ(lines(filesUnder(programDir)), lines(expectedFiles)) << "nothing was written";
        EXPECT_EQ(readFile(app.file("tx/288895.mxy")), kInstalled.toLatin1() + "\r\n");
        EXPECT_EQ(readFile(app.file("ksdata/288895.mxy")), oldCopy);
        ASSERT_EQ(app.boxes().shown.size(), 1u) << "said without the upgrade question";
        const QString said = app.boxes().shown[0].text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("更新列表已损坏（") + QString::fromUtf8(c.said)))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("未下载任何文件"))) << said.toStdString();
        EXPECT_EQ(app.reports.filter("tkup: The update list is damaged").size(), 1)
            << qPrintable(lines(app.reports));
        EXPECT_FALSE(app.sys->ended()) << "nothing changed: the program goes on";
        EXPECT_FALSE(f.isLoaded());
    }
}

// A damaged list is known as soon as it arrives, yet the learner was once asked whether to
// upgrade (and shown the update running) before being told that nothing could be fetched, and the
// damage was logged twice. A learner who would decline is told all the same, without a question.
TEST(UpdWindow, ADamagedListIsSaidWithoutAskingToUpgrade)
{
    QTemporaryDir dir;
    UpdateServer server;
    server.routes[kListPath] = { 200, "201601011200\r\nX201601011200../l30001\r\n" };
    UpdaterApp app(dir.path(), server.baseUrl());
    app.boxes().answers = { false };
    FrmUpdata& f = app.sys->form<FrmUpdata>();

    app.open();

    ASSERT_EQ(app.boxes().shown.size(), 1u);
    const auto& box = app.boxes().shown[0];
    EXPECT_EQ(box.kind, plat::MessageBoxes::Kind::Information);
    EXPECT_EQ(box.text,
        QStringLiteral("更新列表已损坏（第2行的文件名不合规），未下载任何文件，题库保持原样。请稍后"
                       "再试。"));
    EXPECT_EQ(box.title, app.sys->state.AppTitle);
    EXPECT_EQ(lines(app.reports.filter("tkup")),
        "tkup: The update list is damaged (line 2: a name that leaves its folder); nothing was "
        "fetched")
        << "logged once";
    EXPECT_FALSE(QFileInfo::exists(app.file("ksdata/288895.mxy")));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(app.sys->ended());
}

// Every listed file the server does not send whole is named in the notice with why, and the
// run log says it under "tkup": a stall (with the bytes it got), a redirect not followed (with
// where it pointed), not modified, a part of the file, a reply that is not HTTP, a body cut or
// coded. A slow file that keeps coming, a byte at a time, arrives.
TEST(UpdWindow, EveryFileNotTakenIsNamedWithWhy)
{
    const QByteArray whole = picture("new 1");
    const QByteArray length = "Content-Length: " + QByteArray::number(whole.size()) + "\r\n";
    QByteArrayList trickle { "HTTP/1.1 200 OK\r\n" + length + "\r\n" };
    for (qsizetype at = 0; at < whole.size(); at += 16)
        trickle << whole.mid(at, 16);
    const QString path = QStringLiteral("/up/plmrx/图像处理/tx/l30001.rar");
    using Then = testsupport::PacedWriter::Then;
    const QString notTaken
        = QStringLiteral("以下文件未能完整下载，未替换，原文件保留，下次更新时重新下载：\r\n");
    struct Case {
        const char* name;
        QByteArrayList pieces; // a step of the virtual clock apart, then the close
        testsupport::PacedWriter::Then then;
        QString said; // after the count; empty when the file arrives
        QString logged; // in the run log's entry that names the file
    };
    const auto redirectTo = [](const QByteArray& where) {
        return QByteArrayList { "HTTP/1.1 302 Found\r\nLocation: " + where
            + "\r\nContent-Length: 0\r\n\r\n" };
    };
    UpdateServer server;
    const QString self
        = server.baseUrl() + "/up/plmrx/%E5%9B%BE%E5%83%8F%E5%A4%84%E7%90%86/tx/l30001.rar";
    const QString otherHost = QString(self).replace("127.0.0.1", "127.0.0.2");
    const Case cases[] = {
        { "a byte at a time", trickle, Then::Close, {}, {} },
        { "silent after part of its body", { trickle[0] + whole.left(9) }, Then::FallSilent,
            notTaken + "tx\\l30001.mxy（下载超时，已收到9字节）", "No byte came for 1000 ms" },
        { "a redirect to another host", redirectTo(otherHost.toLatin1()), Then::Close,
            notTaken + "tx\\l30001.mxy（服务器转向" + QUrl(otherHost).toString() + "，未跟随）",
            "redirect to another server" },
        { "a redirect to itself", redirectTo(path.toUtf8()), Then::Close,
            notTaken + "tx\\l30001.mxy（服务器转向" + QUrl(self).toString() + "，未跟随）",
            "past the 10th" },
        { "not modified", { "HTTP/1.1 304 Not Modified\r\n\r\n" }, Then::Close,
            notTaken + "tx\\l30001.mxy（服务器答复未修改（304），未发送文件）", "HTTP status 304" },
        { "a part of the file", { "HTTP/1.1 206 Partial Content\r\n" + length + "\r\n" + whole },
            Then::Close, notTaken + "tx\\l30001.mxy（服务器答复206，未发送整个文件）",
            "HTTP status 206" },
        { "no status line", { whole }, Then::Close,
            notTaken + "tx\\l30001.mxy（服务器的答复不是HTTP答复）", "not an HTTP reply" },
        // Refused by the transfer as they came: named with its reason, as every reply that
        // did not bring the whole file is.
        // A body cut short is said as cut, with what came, whether the server closed the
        // connection or reset it.
        { "cut by the close", { trickle[0] + whole.left(9) }, Then::Close,
            notTaken + "tx\\l30001.mxy（文件没有下载完整，只收到9字节）", "9 of the" },
        { "cut by a reset", { trickle[0] + whole.left(9) }, Then::Reset,
            notTaken + "tx\\l30001.mxy（文件没有下载完整，只收到9字节）", "9 of the" },
        { "coded as gzip",
            { "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n" + length + "\r\n" + whole },
            Then::Close, notTaken + "tx\\l30001.mxy（", "coded (gzip)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        server.routes.clear();
        server.routes[kListPath] = { 200, "201601011200\r\nD201601011200l30001\r\n" };
        server.routes[path] = { 200, {}, true }; // answered below
        writeOld(dir.path() + "/tx/l30001.mxy", "old 1");
        UpdaterApp app(dir.path(), server.baseUrl());
        std::vector<std::unique_ptr<testsupport::PacedWriter>> writers;
        server.arrived = [&](const QString& arrived) {
            if (arrived == path)
                writers.push_back(std::make_unique<testsupport::PacedWriter>(
                    app.run->clock, server.latest, c.pieces, 500, c.then));
        };
        app.open();
        server.arrived = {};

        ASSERT_EQ(app.boxes().shown.size(), 2u);
        const QString said = app.boxes().shown[1].text;
        if (c.said.isEmpty()) {
            EXPECT_EQ(said, updatedText(1, 1));
            EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), whole);
            continue;
        }
        EXPECT_TRUE(said.startsWith(updatedText(0, 1) + "\r\n\r\n" + c.said)) << said.toStdString();
        EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), "old 1");
        const QStringList logged = app.reports.filter(QStringLiteral("l30001.mxy"));
        ASSERT_EQ(logged.size(), 1) << lines(app.reports).toStdString();
        EXPECT_TRUE(logged[0].startsWith("tkup: ")) << logged[0].toStdString();
        EXPECT_TRUE(logged[0].contains(c.logged)) << logged[0].toStdString();
    }
}

// A file whose reply is cut short, or that does not fit its kind (past the size of what it is, or,
// for a learner record, not readable as one), never replaces the old file: once 3 MB of random
// bytes became the favourites and the random-paper list without a word. The learner is told
// which file was refused, the other files arrive, and the bank version stays so that the next
// check fetches the refused file again.
TEST(UpdWindow, AFileCutShortOrUnfitForItsKindKeepsTheOldOne)
{
    QByteArray binary;
    for (int n = 0; n < 20; ++n)
        for (int b = 0; b < 256; ++b)
            binary.append(char(b));
    const QByteArray pastARecord(records::kMaxRecordBytes + 1, '1');
    const struct {
        const char* name;
        const char* line; // the file's line in the list
        const char* local; // its local file
        UpdateServer::Route route; // what the server sends for it
        bool refused;
    } cases[] = {
        { "a reply cut short", "D201601011200l30002", "tx/l30002.mxy",
            { 200, "the whole new l30002 that never arrives", false, true }, true },
        { "a binary favourites list", "K201601011200288862", "ksdata/288862.mxy", { 200, binary },
            true },
        { "a random-paper list past a record's size", "K201601011200288891", "ksdata/288891.mxy",
            { 200, pastARecord }, true },
        { "a module number past its size", "D201601011200288899", "tx/288899.mxy",
            { 200, pastARecord }, true },
        { "unit progress of the wrong shape", "K201601011200288893", "ksdata/288893.mxy",
            { 200, "not a line of learned flags\r\n" }, true },
        { "favourites that are not ids", "K201601011200288862", "ksdata/288862.mxy",
            { 200, "hello\r\n" }, true },
        { "a whole favourites list", "K201601011200288862", "ksdata/288862.mxy",
            { 200, "00010002\r\n" }, false },
        { "a whole module number", "D201601011200288899", "tx/288899.mxy", { 200, "7\r\n" },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        UpdateServer server;
        const QByteArray list
            = "201601011200\r\nD201601011200l30001\r\n" + QByteArray(c.line) + "\r\n";
        const QString base = QStringLiteral("/up/plmrx/图像处理/");
        const QString local = QString::fromUtf8(c.local);
        server.routes[kListPath] = { 200, list };
        server.routes[base + "tx/l30001.rar"] = { 200, picture("new l30001") };
        server.routes[base + QFileInfo(local).path() + "/" + QFileInfo(local).baseName() + ".rar"]
            = c.route;
        QDir(dir.path()).mkpath("ksdata");
        QDir(dir.path()).mkpath("tx");
        const QByteArray old = "0001\r\n";
        writeOld(dir.path() + "/" + local, old);
        UpdaterApp app(dir.path(), server.baseUrl());

        app.open();

        EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), picture("new l30001"))
            << "the other file arrived";
        ASSERT_EQ(app.boxes().shown.size(), 2u);
        const QString said = app.boxes().shown[1].text;
        EXPECT_TRUE(app.sys->ended());
        if (c.refused) {
            EXPECT_EQ(readFile(app.file(local)), old);
            EXPECT_EQ(readFile(app.file("tx/288895.mxy")), kInstalled.toLatin1() + "\r\n");
            EXPECT_TRUE(said.startsWith(updatedText(1, 2))) << said.toStdString();
            EXPECT_TRUE(said.contains(QString(local).replace('/', '\\'))) << said.toStdString();
            EXPECT_EQ(app.reports.filter(QFileInfo(local).fileName()).size(), 1)
                << qPrintable(lines(app.reports));
        } else {
            EXPECT_EQ(readFile(app.file(local)), c.route.body);
            EXPECT_EQ(readFile(app.file("tx/288895.mxy")), list);
            EXPECT_EQ(said, updatedText(2, 2));
        }
        EXPECT_EQ(lines(QDir(QFileInfo(app.file(local)).path())
                            .entryList({ ".*" }, QDir::Files | QDir::Hidden)),
            QString())
            << "no temporary file left behind";
    }
}

// A real JPEG of one colour.
QByteArray jpegOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A JPEG whose header claims 16384 by 16384 pixels (a gigabyte decoded): a small real JPEG with
// the size in its frame header changed.
QByteArray jpegClaiming16384Square()
{
    QByteArray bytes = jpegOf(QSize(8, 8), QColor(90, 90, 90));
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    if (frame < 0)
        return {};
    // Marker, length, precision, then height and width, big-endian.
    for (const qsizetype at : { frame + 5, frame + 7 }) {
        bytes[at] = char(0x40);
        bytes[at + 1] = char(0x00);
    }
    return bytes;
}

// How a reply may bring a listed file's bytes.
enum class Reply {
    Whole, // with its length
    Chunked, // in chunks, to the last piece
    EmptyWithLength0,
    NonHexChunk, // a chunk size that is not hexadecimal, which Qt's client read as the end
    CutAtMalformedChunk, // a good chunk of `cutAt` bytes, then a chunk size that is not hex
    CutWithLength, // half of the announced length, then the connection closes
    CutWithoutLength, // whole lines of it, no length, no chunks: it stops as the connection closes
    WrongKind, // whole, but a file of another kind
    OverPixelLimit, // whole, a picture whose header claims 16384 by 16384 pixels
};

// The HTTP reply that brings `whole` (or `other`, a body of another kind) the way `reply` says;
// `cutAt` is where a reply without a length stops.
QByteArray replyOf(Reply reply, const QByteArray& whole, const QByteArray& other, qsizetype cutAt)
{
    const auto withLength = [](const QByteArray& body, const QByteArray& sent) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + sent;
    };
    const auto chunk = [](const QByteArray& bytes) {
        return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
    };
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"
                               "Connection: close\r\n\r\n";
    switch (reply) {
    case Reply::Whole:
        return withLength(whole, whole);
    case Reply::Chunked:
        return chunked + chunk(whole.left(cutAt)) + chunk(whole.mid(cutAt)) + "0\r\n\r\n";
    case Reply::EmptyWithLength0:
        return withLength({}, {});
    case Reply::NonHexChunk:
        return chunked + "zz\r\n" + chunk(whole) + "0\r\n\r\n";
    case Reply::CutAtMalformedChunk:
        return chunked + chunk(whole.left(cutAt)) + "zz\r\n" + chunk(whole.mid(cutAt))
            + "0\r\n\r\n";
    case Reply::CutWithLength:
        return withLength(whole, whole.left(whole.size() / 2));
    case Reply::CutWithoutLength:
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + whole.left(cutAt);
    case Reply::WrongKind:
        return withLength(other, other);
    case Reply::OverPixelLimit:
        return withLength(jpegClaiming16384Square(), jpegClaiming16384Square());
    }
    return {};
}

// A listed file replaces its local copy only when its reply is whole and the file is of its
// kind: once an empty reply, a chunk size that was not hexadecimal and a body cut short without a
// length each replaced step files and pictures with nothing or half of them, the update counted
// as done, the bank version advanced, and the unit could not start again until the next
// update, which never came. Each kind of file against each way a reply can fail it: the old
// file stays, the bank version stays so the next check fetches it again, and the learner is
// told the file by name. The advert is refused the same way when the window's load fetches it.
TEST(UpdWindow, AListedFileReplacesItsCopyOnlyWholeAndOfItsKind)
{
    // A step record of 212 characters with its action code at characters 8-11.
    const auto record = [](const char* actionCode) {
        QByteArray r(212, '0');
        r.replace(7, 4, actionCode);
        return r + "\r\n";
    };
    const QByteArray steps = record("0001") + record("9999") + record("0001") + record("9999");
    const QByteArray questions
        = plat::encodeGbk(QStringLiteral("0101 02新建文件\r\n0102 02打开文件\r\n"));
    const QByteArray advert = plat::encodeGbk(
        QStringLiteral("新题库已上线◎欢迎使用\r\n255\r\nhttp://example.org/\r\n"));
    const QByteArray newPicture = picture("new 010100");
    const struct {
        const char* name;
        const char* line; // the file's line in the list, its stamp later than any local one
        const char* local;
        QByteArray whole;
        QByteArray otherKind;
        qsizetype cutAt; // whole lines (or ids) of it, which still read as its kind
    } kinds[] = {
        { "step file", "D209901011200288820", "tx/288820.mxy", steps, questions,
            2 * record("0001").size() },
        { "question list", "D209901011200288870", "tx/288870.mxy", questions,
            QByteArray("0101\x01\x02\xff\xfe\x81", 9), questions.indexOf('\n') + 1 },
        { "picture", "E209901011200010100", "examdata/010100.mxy", newPicture,
            "<html>no such file</html>\r\n", newPicture.size() / 2 },
        { "learner record", "K209901011200288862", "ksdata/288862.mxy", "000100020003\r\n",
            "hello\r\n", 8 },
        { "advert", "K209901011200170100", "ksdata/170100.mxy", advert,
            plat::encodeGbk(QStringLiteral("新题库已上线")).chopped(1), advert.indexOf('\n') + 1 },
    };
    const struct {
        const char* name;
        Reply reply;
    } replies[] = {
        { "whole", Reply::Whole },
        { "chunked to its end", Reply::Chunked },
        { "empty with a length of 0", Reply::EmptyWithLength0 },
        { "a chunk size that is not hexadecimal", Reply::NonHexChunk },
        { "cut short with a length", Reply::CutWithLength },
        { "cut short without a length", Reply::CutWithoutLength },
        { "of another kind", Reply::WrongKind },
        { "a picture over the pixel limit", Reply::OverPixelLimit },
    };
    const QByteArray old = "0001\r\n";
    for (const auto& k : kinds) {
        for (const auto& r : replies) {
            if (r.reply == Reply::OverPixelLimit && k.local != std::string("examdata/010100.mxy"))
                continue;
            SCOPED_TRACE(std::string(k.name) + ", " + r.name);
            QTemporaryDir dir;
            UpdateServer server;
            const QByteArray list = "201601011200\r\n" + QByteArray(k.line) + "\r\n";
            const QString local = QString::fromUtf8(k.local);
            const QString serverPath = serverPathOf(local);
            const QByteArray reply = replyOf(r.reply, k.whole, k.otherKind, k.cutAt);
            server.routes[kListPath] = { 200, list };
            server.routes[serverPath] = { 200, {}, false, false, reply };
            server.routes[kAdvertPath] = { 200, {}, false, false, reply };
            QDir(dir.path()).mkpath("ksdata");
            writeOld(dir.path() + "/" + local, old);
            UpdaterApp app(dir.path(), server.baseUrl());

            app.open();

            EXPECT_TRUE(app.sys->ended());
            expectTakenOrKept(app, local, r.reply == Reply::Whole || r.reply == Reply::Chunked,
                k.whole, old, list);
            EXPECT_EQ(lines(QDir(QFileInfo(app.file(local)).path())
                                .entryList({ ".*" }, QDir::Files | QDir::Hidden)),
                QString())
                << "no temporary file left behind";
        }
    }
}

// Each kind of bank file is taken only when the program can use it where it goes, read as the
// program reads it there: once the advert's text taken as the module-number file made every
// later start end at the module check, and a question list cut at a malformed chunk left its
// unit unable to start while the version said it was current. Each kind against another file's
// text, a body cut at a malformed chunk after a good one (which Qt reads as the end of a shorter
// body) and two lines of which one is not text: the old file stays, is named, and the version
// stays. The installed module is number 7 and its one unit has four questions.
TEST(UpdWindow, ABankFileIsTakenOnlyWhenTheProgramCanReadItAsItsKind)
{
    const auto gbk = [](const char16_t* text) { return plat::encodeGbk(QString::fromUtf16(text)); };
    const QByteArray questions = gbk(u"010102新建文件\r\n010202打开文件\r\n"
                                     u"010301保存文件\r\n010403关闭文件\r\n");
    // The unit's step file those four questions name: 2, 2, 1 and 3 steps, each question ending
    // with its "9999".
    const auto record = [](const char* code) {
        QByteArray r(212, '0');
        r.replace(7, 4, code);
        return r + "\r\n";
    };
    const QByteArray steps = record("0001") + record("9999") + record("0001") + record("9999")
        + record("9999") + record("0001") + record("0001") + record("9999");
    const QByteArray advert = gbk(u"新题库已上线◎欢迎使用\r\n255\r\nhttp://example.org/\r\n");
    const QByteArray page = gbk(u"<html><head><title>软件介绍</title></head>\n"
                                u"<body><p>本软件用于练习。</p></body></html>\n");
    const QByteArray menu = gbk(u"0\r\n文件\r\n新建|打开|-|关闭\r\n0\r\n");
    const QByteArray jpeg = jpegOf(QSize(4, 3), QColor(30, 90, 150));
    const struct {
        const char* name;
        const char* line;
        const char* local;
        QByteArray whole;
        QByteArray other; // another file's text (or bytes) in its place
        qsizetype cutAt; // the good chunk's length
    } kinds[] = {
        { "module-number file", "D209901011200288899", "tx/288899.mxy", "07\r\n", advert, 1 },
        { "question list", "D209901011200288870", "tx/288870.mxy", questions, advert,
            questions.indexOf("0103") },
        { "answer file", "D209901011200288890", "tx/288890.mxy", gbk(u"001新建\r\n002打开\r\n"),
            jpeg, 7 },
        { "menu file", "M209901011200sMenu.sys", "sMenu.sys", menu, page, menu.size() - 4 },
        { "advert", "K209901011200170100", "ksdata/170100.mxy", advert, questions, 1 },
        { "help page", "D209901011200l38180", "tx/l38180.mxy", page, advert, page.size() / 2 },
        { "picture with a picture's suffix", "E209901011200pic001.jpg", "examdata/pic001.jpg", jpeg,
            advert, 40 },
    };
    enum class Sent { Whole, Other, Cut, OneBadLine };
    const struct {
        const char* name;
        Sent sent;
    } variants[] = { { "whole", Sent::Whole }, { "another file's text", Sent::Other },
        { "cut at a malformed chunk after a good one", Sent::Cut },
        { "two lines, one not text", Sent::OneBadLine } };
    const QByteArray old = "0001\r\n";
    for (const auto& k : kinds) {
        for (const auto& v : variants) {
            SCOPED_TRACE(std::string(k.name) + ", " + v.name);
            QTemporaryDir dir;
            UpdateServer server;
            const QByteArray list = "201601011200\r\n" + QByteArray(k.line) + "\r\n";
            const QString local = QString::fromUtf8(k.local);
            const QString serverPath = serverPathOf(local);
            const QByteArray firstLine = k.whole.left(k.whole.indexOf('\n') + 1);
            const QByteArray reply = v.sent == Sent::Whole ? replyOf(Reply::Whole, k.whole, {}, 0)
                : v.sent == Sent::Other ? replyOf(Reply::WrongKind, k.whole, k.other, 0)
                : v.sent == Sent::Cut
                ? replyOf(Reply::CutAtMalformedChunk, k.whole, {}, k.cutAt)
                : replyOf(Reply::WrongKind, k.whole, firstLine + QByteArray("\x01\x02\r\n"), 0);
            server.routes[kListPath] = { 200, list };
            server.routes[serverPath] = { 200, {}, false, false, reply };
            server.routes[kAdvertPath] = { 200, {}, false, false, reply };
            for (const char* sub : { "tx", "ksdata", "examdata" })
                QDir(dir.path()).mkpath(sub);
            // One unit of four questions, whole: its pictures, its step file.
            writeFile(dir.path() + "/tx/288891.mxy", "0001\r\n04\r\n");
            writeFile(dir.path() + "/tx/288820.mxy", steps);
            writeFile(dir.path() + "/tx/000000.mxy", picture("background"));
            writeOld(dir.path() + "/" + local, old);
            UpdaterApp app(dir.path(), server.baseUrl());

            app.open();

            expectTakenOrKept(app, local, v.sent == Sent::Whole, k.whole, old, list);
        }
    }
}

// A copy whose records folder was deleted or replaced while it ran (the folder there may be
// another copy's) writes nothing anywhere: its update fetches nothing and says why once, and
// its run log neither takes an entry nor loses an old log.
TEST(UpdWindow, ACopyThatLostItsRecordsFolderFetchesAndWritesNothing)
{
    QTemporaryDir dir;
    UpdateServer server;
    server.routes[kListPath] = { 200, "201601011200\r\nK201601011200288862\r\n" };
    server.routes[kAdvertPath] = { 200, "广告" };
    server.routes["/up/plmrx/图像处理/ksdata/288862.rar"] = { 200, "00010002\r\n" };
    UpdaterApp app(dir.path(), server.baseUrl());
    // More old run logs than are kept: a copy that holds its folder would remove some.
    for (int n = 0; n < 40; ++n)
        writeFile(
            app.file(QStringLiteral("ksdata/201501010800%1.txt").arg(n, 2, 10, QLatin1Char('0'))),
            "log\r\n");
    auto& lock = static_cast<testsupport::FakeSingleInstance&>(*app.sys->services().singleInstance);
    records::io::requireLock(app.sys->state, [&lock] { return lock.stillHeld(); });
    app.sys->state.LogPath = app.file("ksdata/20160101120000.txt");
    const auto listing = [&] {
        QStringList entries;
        QDirIterator it(dir.path(),
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            entries << f.filePath() + " " + QString::number(f.size());
        }
        entries.sort();
        return lines(entries);
    };
    lock.lost = true;
    const QString before = listing();

    core::ErrorReporter(app.sys->state, nullptr, {}, [] {
        return QDateTime(QDate(2016, 1, 1), QTime(12, 0));
    }).ReportError("tkup", 1, "an entry", {});
    core::removeOldRunLogs(app.sys->state.LogPath, core::ErrorSite(app.sys->state, "updataexe"));
    app.open();

    EXPECT_EQ(lines(server.paths), QString()) << "nothing fetched";
    EXPECT_EQ(listing(), before) << "nothing written or removed";
    ASSERT_EQ(app.boxes().shown.size(), 1u);
    EXPECT_TRUE(app.boxes().shown[0].text.contains(
        QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了")))
        << app.boxes().shown[0].text.toStdString();
}

// A unit's bank as the launch and the windows read it: the paper file (no fixed paper, one unit of
// four questions), the unit's question list and step file, sMenu.sys and ver.txt. Two of the steps
// open context menus: 3112 (family 3, menu 1, cascade entry 1, item 2) and 5346 (family 5,
// menu 3, item group 4, item 6, file line 307).
struct UnitBank {
    static QByteArray record(const char* actionCode)
    {
        QByteArray r(212, '0');
        r.replace(7, 4, actionCode);
        return r + "\r\n";
    }
    // Four questions of `steps` steps each, every question ending in "9999".
    static QByteArray stepFile(int steps, const char* first = "0001", const char* second = "0001")
    {
        QByteArray file;
        for (int q = 1; q <= 4; ++q) {
            const char* code = q == 1 ? first : q == 2 ? second : "0001";
            for (int s = 1; s < steps; ++s)
                file += record(code);
            file += record("9999");
        }
        return file;
    }
    static QByteArray questionList(int steps, int questions = 4)
    {
        QByteArray file;
        for (int q = 1; q <= questions; ++q)
            file += plat::encodeGbk(QStringLiteral("00%1%2题目%1\r\n")
                                        .arg(q, 2, 10, QLatin1Char('0'))
                                        .arg(steps, 2, 10, QLatin1Char('0')));
        return file;
    }
    static QByteArray menuFile(int lineCount = 540)
    {
        QStringList lines(lineCount, QStringLiteral("0"));
        lines[1] = QStringLiteral("图层");
        lines[2] = QStringLiteral("复制|粘贴|删除");
        if (lineCount > 306)
            lines[306] = QStringLiteral("a|b|c|d|e|f|g");
        return plat::encodeGbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    static QByteArray ver(const QString& folder = QStringLiteral("tx"), int lines = 5)
    {
        const QStringList all { QStringLiteral("图像处理"), QStringLiteral("图像处理"), folder,
            QStringLiteral("7"), QStringLiteral("第一单元") };
        return testsupport::encodeNumericFile(all.mid(0, lines));
    }

    // Installs the bank in `programDir`, every file last changed in 2015.
    static void install(const QString& programDir)
    {
        for (const char* sub : { "tx", "ksdata", "examdata" })
            QDir(programDir).mkpath(sub);
        writeOld(programDir + "/tx/288891.mxy", "0001\r\n04\r\n");
        writeOld(programDir + "/tx/288870.mxy", questionList(2));
        writeOld(programDir + "/tx/288820.mxy", stepFile(2, "3112", "5346"));
        writeOld(programDir + "/sMenu.sys", menuFile());
        writeOld(programDir + "/ver.txt", ver());
        writeOld(programDir + "/tx/288890.mxy", plat::encodeGbk(QStringLiteral("001新建\r\n")));
        // The background every step shows.
        writeOld(programDir + "/tx/000000.mxy", picture("background"));
        writeOld(programDir + "/ksdata/170100.mxy", plat::encodeGbk(QStringLiteral("旧广告\r\n")));
    }
};

// A file is taken only where its use takes it. Once a step file cut at the end of a record (half
// of its lines) was taken, the unit's launch refused it and the update said the bank was
// current; sMenu.sys cut short or holding another file's text, and ver.txt cut to its first four
// lines, were taken too, and menus, unit names and titles failed or fell back to defaults. Each
// of these, and the files an earlier look found no test for, is refused by name and the version
// stays; the whole file of each kind is taken.
TEST(UpdWindow, ABankFileIsTakenOnlyWhereItsUseTakesIt)
{
    const QByteArray menu = UnitBank::menuFile();
    QByteArray bareLf = menu;
    bareLf.replace(bareLf.indexOf("\r\n", 100), 2, "\n");
    const QByteArray advert
        = plat::encodeGbk(QStringLiteral("新题库已上线\r\n255\r\nhttp://example.org/\r\n"));
    const struct {
        const char* name;
        const char* line;
        const char* local;
        QByteArray sent;
        bool taken;
    } cases[] = {
        { "a whole step file", "D209901011200288820", "tx/288820.mxy",
            UnitBank::stepFile(2, "3112", "5346"), true },
        { "a step file cut at the end of a record", "D209901011200288820", "tx/288820.mxy",
            UnitBank::stepFile(2, "3112", "5346").left(4 * 214), false },
        { "a step file opening a menu sMenu.sys lacks", "D209901011200288820", "tx/288820.mxy",
            UnitBank::stepFile(2, "3112", "4911"), false },
        { "a whole sMenu.sys", "M209901011200sMenu.sys", "sMenu.sys", menu, true },
        { "sMenu.sys cut before a menu a step opens", "M209901011200sMenu.sys", "sMenu.sys",
            UnitBank::menuFile(254), false },
        { "sMenu.sys holding another file's text", "M209901011200sMenu.sys", "sMenu.sys", advert,
            false },
        { "sMenu.sys with a bare LF inside", "M209901011200sMenu.sys", "sMenu.sys", bareLf, false },
        { "a whole ver.txt", "M209901011200ver.txt", "ver.txt", UnitBank::ver(), true },
        { "ver.txt cut to its first four lines", "M209901011200ver.txt", "ver.txt",
            UnitBank::ver(QStringLiteral("tx"), 4), false },
        { "ver.txt of another data folder", "M209901011200ver.txt", "ver.txt",
            UnitBank::ver(QStringLiteral("tx2")), false },
        { "a whole answer file", "D209901011200288890", "tx/288890.mxy",
            plat::encodeGbk(QStringLiteral("001新建\r\n002打开\r\n")), true },
        { "an answer file without its final line end", "D209901011200288890", "tx/288890.mxy",
            plat::encodeGbk(QStringLiteral("001新建\r\n002打开")), false },
        { "a whole advert", "K209901011200170100", "ksdata/170100.mxy", advert, true },
        { "an advert with a colour past 32 bits", "K209901011200170100", "ksdata/170100.mxy",
            plat::encodeGbk(
                QStringLiteral("新题库已上线\r\n99999999999\r\nhttp://example.org/\r\n")),
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        UnitBank::install(dir.path());
        const QString local = QString::fromUtf8(c.local);
        const QByteArray old = readFile(dir.path() + "/" + local);
        UpdateServer server;
        const QByteArray list = "201601011200\r\n" + QByteArray(c.line) + "\r\n";
        server.routes[kListPath] = { 200, list };
        server.routes[serverPathOf(local)] = { 200, c.sent };
        UpdaterApp app(dir.path(), server.baseUrl());

        app.open();

        expectTakenOrKept(app, local, c.taken, c.sent, old, list);
    }
}

// A unit's question list and step file are read together by its launch, so one update takes
// them together: a step file is judged against the question list of the same update whichever
// comes first in the list, a list whose step file of the same update is refused is held back
// with it, and a list alone must be held by the installed step file. The installed unit has two
// steps a question.
TEST(UpdWindow, AUnitsQuestionListAndStepFileAreTakenTogether)
{
    const QByteArray threeSteps = UnitBank::stepFile(3);
    const struct {
        const char* name;
        QByteArray steps; // the new step file, empty when not listed
        QByteArray questions; // the new question list, empty when not listed
        bool taken;
        const char* notice; // what the notice says when not taken
    } cases[] = {
        { "three steps a question, both files", threeSteps, UnitBank::questionList(3), true, "" },
        { "the step file cut at a question's end", threeSteps.left(9 * 214),
            UnitBank::questionList(3), false, "tx\\288870.mxy（要与tx\\288820.mxy一起更新）" },
        { "the question list alone", {}, UnitBank::questionList(3), false,
            "tx\\288870.mxy（题目要12个步骤，tx\\288820.mxy只有8个）" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        UnitBank::install(dir.path());
        const QByteArray oldSteps = readFile(dir.path() + "/tx/288820.mxy");
        const QByteArray oldQuestions = readFile(dir.path() + "/tx/288870.mxy");
        UpdateServer server;
        // The step file first: its check must see the list that comes after it.
        QByteArray list = "201601011200\r\n";
        if (!c.steps.isEmpty()) {
            list += "D209901011200288820\r\n";
            server.routes[serverPathOf("tx/288820.mxy")] = { 200, c.steps };
        }
        list += "D209901011200288870\r\n";
        server.routes[serverPathOf("tx/288870.mxy")] = { 200, c.questions };
        server.routes[kListPath] = { 200, list };
        UpdaterApp app(dir.path(), server.baseUrl());

        app.open();

        ASSERT_EQ(app.boxes().shown.size(), 2u);
        const QString said = app.boxes().shown[1].text;
        const int listed = c.steps.isEmpty() ? 1 : 2;
        if (c.taken) {
            EXPECT_EQ(readFile(app.file("tx/288820.mxy")), c.steps);
            EXPECT_EQ(readFile(app.file("tx/288870.mxy")), c.questions);
            EXPECT_EQ(said, updatedText(listed, listed));
            EXPECT_EQ(readFile(app.file("tx/288895.mxy")), list);
            continue;
        }
        EXPECT_EQ(readFile(app.file("tx/288820.mxy")), oldSteps);
        EXPECT_EQ(readFile(app.file("tx/288870.mxy")), oldQuestions);
        EXPECT_TRUE(said.startsWith(updatedText(0, listed))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.notice))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("tx\\288870.mxy"))) << said.toStdString();
        EXPECT_EQ(readFile(app.file("tx/288895.mxy")), kInstalled.toLatin1() + "\r\n");
    }
}

// A record of a step file with `text` written over its characters from `pos` (from 1): the
// field a case needs, the rest as UnitBank writes it.
QByteArray withField(QByteArray file, int record, int pos, const QByteArray& text)
{
    file.replace(record * 214 + pos - 1, text.size(), text);
    return file;
}

// One listed file of an update: its line, where it lands, and what the server does with it.
struct Listed {
    const char* line;
    const char* local;
    UpdateServer::Route route;
};

// Every file the notice names under a heading that leaves the reason to each file carries a
// reason of its own, "（…）", never an empty one: once a paper file waiting through a chain of
// needs was named bare.
void expectEveryReasonSaid(const QString& notice)
{
    static const char16_t* const perFile[] = { u"以下文件未能完整下载",
        u"以下文件收到后没有通过检查", u"以下文件要与本次没有更新的文件一起使用" };
    static const QRegularExpression named(QStringLiteral("^[^（）]+（[^）]*[^）\\s][^）]*）$"));
    for (const QString& section : notice.split(QStringLiteral("\r\n\r\n"))) {
        QStringList lines = section.split(QStringLiteral("\r\n"));
        const QString heading = lines.takeFirst();
        if (std::none_of(std::begin(perFile), std::end(perFile),
                [&](const char16_t* h) { return heading.startsWith(QString::fromUtf16(h)); }))
            continue;
        for (const QString& line : lines)
            EXPECT_TRUE(named.match(line).hasMatch())
                << "no reason: " << line.toStdString() << "\n-- in --\n"
                << notice.toStdString();
    }
}

// Runs one update of `listed` (in that order) on the unit bank, after `prepare` changed the
// installed bank; returns the notice, whose every reason is checked as said.
QString runUpdate(const QString& programDir, const std::vector<Listed>& listed,
    const std::function<void(const QString&)>& prepare, QByteArray* list = nullptr,
    QStringList* reports = nullptr)
{
    UnitBank::install(programDir);
    if (prepare)
        prepare(programDir);
    UpdateServer server;
    QByteArray body = "201601011200\r\n";
    for (const Listed& l : listed) {
        body += QByteArray(l.line) + "\r\n";
        server.routes[serverPathOf(QString::fromUtf8(l.local))] = l.route;
    }
    server.routes[kListPath] = { 200, body };
    if (list)
        *list = body;
    UpdaterApp app(programDir, server.baseUrl());
    app.open();
    if (reports)
        *reports = app.reports;
    EXPECT_TRUE(app.sys->ended());
    const QString notice = app.boxes().shown.size() == 2 ? app.boxes().shown[1].text : QString();
    expectEveryReasonSaid(notice);
    return notice;
}

// An update is judged as the bank it would leave, the way the launch and the practice read it: a
// file whose partner of the same update is not taken waits for it (named with it), a file that
// does not fit the bank is refused with what it lacks, and the files that need nothing of either
// are taken. Once a step file was taken while the sMenu.sys it opens a menu of was refused, a
// paper file was taken by its text alone, and a step file was taken without its picture: the
// launch then refused the unit while the version said the bank was current. Cases by pair, in
// both orders of the list where the order once mattered.
TEST(UpdWindow, APairIsTakenWholeOrWaitsAndTheRestIsTaken)
{
    const UpdateServer::Route fails { 500, "server error page" };
    const auto sent = [](const QByteArray& body) { return UpdateServer::Route { 200, body }; };
    // Steps opening the menus 3112 and 5346 (line 307 of sMenu.sys), and one opening 3112 alone.
    const QByteArray bothMenus = UnitBank::stepFile(2, "3112", "5346");
    const QByteArray threeSteps = UnitBank::stepFile(3, "3112", "0001");
    const QByteArray shortMenu = UnitBank::menuFile(254); // no line 307
    const auto installShortMenu = [](const QString& dir) {
        writeOld(dir + "/sMenu.sys", UnitBank::menuFile(254));
        writeOld(dir + "/tx/288820.mxy", UnitBank::stepFile(2, "3112", "0001"));
    };
    const QByteArray onPicture = withField(UnitBank::stepFile(2), 0, 12, "l30001");
    const QByteArray readsLine2 = withField(UnitBank::stepFile(2, "0020"), 0, 109, "002");
    const QByteArray twoAnswers = plat::encodeGbk(QStringLiteral("001新建\r\n002打开\r\n"));
    const QByteArray oneAnswer = plat::encodeGbk(QStringLiteral("001新建\r\n"));
    const QByteArray twoUnits = "0002\r\n0404\r\n";
    const auto installTwoUnits = [](const QString& dir) {
        writeOld(dir + "/tx/288871.mxy", UnitBank::questionList(2));
        writeOld(dir + "/tx/288821.mxy", UnitBank::stepFile(2));
    };
    const QString tx = QStringLiteral("tx\\");
    // Unit 2 named by ver.txt, its list whole and its step file cut to half its records.
    const auto installBrokenSecondUnit = [](const QString& dir) {
        writeOld(dir + "/tx/288871.mxy", UnitBank::questionList(2));
        writeOld(dir + "/tx/288821.mxy", UnitBank::stepFile(2).left(4 * 214));
        writeOld(dir + "/ver.txt",
            testsupport::encodeNumericFile(
                { "图像处理", "图像处理", "tx", "7", "第一单元", "第二单元" }));
    };
    // Five questions of three steps: the step file of four such questions holds twelve of the
    // fifteen step lines.
    const QByteArray fiveQuestions = UnitBank::questionList(3, 5);
    const struct {
        const char* name;
        std::function<void(const QString&)> prepare;
        std::vector<Listed> listed;
        QStringList taken; // locals; every other listed file keeps its old bytes
        QStringList said; // in the notice, each
    } cases[] = {
        { "list and step file, the step file cut at a question's end", {},
            { { "D209901011200288870", "tx/288870.mxy", sent(UnitBank::questionList(3)) },
                { "D209901011200288820", "tx/288820.mxy", sent(threeSteps.left(9 * 214)) },
                { "D209901011200l30009", "tx/l30009.mxy", sent(picture("other")) } },
            { "tx/l30009.mxy" },
            { updatedText(1, 3), tx + "288820.mxy（题目要12个步骤，tx\\288820.mxy只有9个）",
                tx + "288870.mxy（要与tx\\288820.mxy一起更新）" } },
        { "step file and the sMenu.sys it needs, sMenu.sys failing, sMenu.sys listed first",
            installShortMenu,
            { { "M209901011200sMenu.sys", "sMenu.sys", fails },
                { "D209901011200288820", "tx/288820.mxy", sent(bothMenus) } },
            {},
            { updatedText(0, 2), "sMenu.sys（服务器答复500",
                tx + "288820.mxy（要与sMenu.sys一起更新）" } },
        { "step file and the sMenu.sys it needs, sMenu.sys failing, step file listed first",
            installShortMenu,
            { { "D209901011200288820", "tx/288820.mxy", sent(bothMenus) },
                { "M209901011200sMenu.sys", "sMenu.sys", fails } },
            {}, { updatedText(0, 2), tx + "288820.mxy（要与sMenu.sys一起更新）" } },
        { "step file and sMenu.sys, sMenu.sys lacking the menu: sMenu.sys alone fits",
            installShortMenu,
            { { "D209901011200288820", "tx/288820.mxy", sent(bothMenus) },
                { "M209901011200sMenu.sys", "sMenu.sys", sent(UnitBank::menuFile(300)) } },
            { "sMenu.sys" },
            { updatedText(1, 2),
                tx + "288820.mxy（tx\\288820.mxy打开的快捷菜单53在sMenu.sys中没有可选的项）" } },
        { "step file and sMenu.sys, both whole", installShortMenu,
            { { "M209901011200sMenu.sys", "sMenu.sys", sent(UnitBank::menuFile()) },
                { "D209901011200288820", "tx/288820.mxy", sent(bothMenus) } },
            { "sMenu.sys", "tx/288820.mxy" }, { updatedText(2, 2) } },
        { "step file failing both the sMenu.sys and the answer file of the update, each of the "
          "three fitting the installed bank alone",
            [&](const QString& dir) {
                writeOld(dir + "/tx/288820.mxy", UnitBank::stepFile(2, "3112", "0001"));
                writeOld(dir + "/tx/288890.mxy", twoAnswers);
            },
            { { "D209901011200288820", "tx/288820.mxy",
                  sent(withField(UnitBank::stepFile(2, "0020", "5346"), 0, 109, "002")) },
                { "M209901011200sMenu.sys", "sMenu.sys", sent(UnitBank::menuFile(300)) },
                { "D209901011200288890", "tx/288890.mxy",
                    sent(plat::encodeGbk(QStringLiteral("001打开\r\n"))) } },
            { "sMenu.sys", "tx/288890.mxy" },
            { updatedText(2, 3),
                tx + "288820.mxy（tx\\288820.mxy打开的快捷菜单53在sMenu.sys中没有可选的项）" } },
        { "sMenu.sys lacking a menu the installed step file opens, alone", {},
            { { "M209901011200sMenu.sys", "sMenu.sys", sent(shortMenu) } }, {},
            { updatedText(0, 1),
                "sMenu.sys（tx\\288820.mxy打开的快捷菜单53在sMenu.sys中没有可选的项）" } },
        { "sMenu.sys waiting for the step file that no longer opens the menu", {},
            { { "M209901011200sMenu.sys", "sMenu.sys", sent(shortMenu) },
                { "D209901011200288820", "tx/288820.mxy", fails } },
            {}, { updatedText(0, 2), "sMenu.sys（要与tx\\288820.mxy一起更新）" } },
        { "paper file giving unit 1 three more questions, its list cut", {},
            { { "D209901011200288891", "tx/288891.mxy", sent("0001\r\n07\r\n") },
                { "D209901011200288870", "tx/288870.mxy",
                    sent(UnitBank::questionList(2) + "0005") } },
            {},
            { updatedText(0, 2), tx + "288870.mxy（",
                tx + "288891.mxy（要与tx\\288870.mxy一起更新）" } },
        { "paper file giving unit 1 more questions than its list, alone", {},
            { { "D209901011200288891", "tx/288891.mxy", sent("0001\r\n30\r\n") } }, {},
            { updatedText(0, 1), tx + "288891.mxy（第1单元应有30题，tx\\288870.mxy只有4题）" } },
        { "paper file with sizes that are no numbers", {},
            { { "D209901011200288891", "tx/288891.mxy", sent("0001\r\nxx\r\n") } }, {},
            { updatedText(0, 1), tx + "288891.mxy（第1单元的题数不是数字）" } },
        { "paper file whose fixed paper names a question unit 1 lacks", {},
            { { "D209901011200288891", "tx/288891.mxy",
                sent("0101\r\n04\r\n" + QByteArray("0002").repeated(39) + "0005\r\n") } },
            {},
            { updatedText(0, 1), tx + "288891.mxy（第1套试卷的题目0005在tx\\288870.mxy中没有）" } },
        { "paper file whose fixed paper names 40 questions unit 1 has", {},
            { { "D209901011200288891", "tx/288891.mxy",
                sent("0101\r\n04\r\n" + QByteArray("0001000200030004").repeated(10) + "\r\n") } },
            { "tx/288891.mxy" }, { updatedText(1, 1) } },
        { "paper file of two units, ver.txt naming one, alone", installTwoUnits,
            { { "D209901011200288891", "tx/288891.mxy", sent(twoUnits) } }, {},
            { updatedText(0, 1), tx + "288891.mxy（ver.txt没有第2单元的名称）" } },
        { "paper file of two units, ver.txt naming both failing", installTwoUnits,
            { { "M209901011200ver.txt", "ver.txt", fails },
                { "D209901011200288891", "tx/288891.mxy", sent(twoUnits) } },
            {}, { updatedText(0, 2), tx + "288891.mxy（要与ver.txt一起更新）" } },
        { "paper file of two units with ver.txt naming both", installTwoUnits,
            { { "D209901011200288891", "tx/288891.mxy", sent(twoUnits) },
                { "M209901011200ver.txt", "ver.txt",
                    sent(testsupport::encodeNumericFile(
                        { "图像处理", "图像处理", "tx", "7", "第一单元", "第二单元" })) } },
            { "tx/288891.mxy", "ver.txt" }, { updatedText(2, 2) } },
        { "step file on a new picture that is not one", {},
            { { "D209901011200288820", "tx/288820.mxy", sent(onPicture) },
                { "D209901011200l30001", "tx/l30001.mxy", sent("not a picture") } },
            {},
            { updatedText(0, 2),
                "以下文件收到后没有通过检查，未安装，下次更新时重新下载：\r\ntx\\l30001.mxy（",
                "以下文件要与本次没有更新的文件一起使用，也没有更新，未替换，原文件保留，"
                "下次更新时重新下载：\r\ntx\\288820.mxy（要与tx\\l30001.mxy一起更新）" } },
        { "step file on a picture neither there nor listed", {},
            { { "D209901011200288820", "tx/288820.mxy", sent(onPicture) } }, {},
            { updatedText(0, 1),
                tx + "288820.mxy（tx\\288820.mxy用到的图片tx\\l30001.mxy缺失或无法显示）" } },
        { "step file on a new picture, both whole", {},
            { { "D209901011200288820", "tx/288820.mxy", sent(onPicture) },
                { "D209901011200l30001", "tx/l30001.mxy", sent(picture("new")) } },
            { "tx/288820.mxy", "tx/l30001.mxy" }, { updatedText(2, 2) } },
        { "step file reading answer line 2, the answer file failing", {},
            { { "D209901011200288820", "tx/288820.mxy", sent(readsLine2) },
                { "D209901011200288890", "tx/288890.mxy", fails } },
            {}, { updatedText(0, 2), tx + "288820.mxy（要与tx\\288890.mxy一起更新）" } },
        { "paper file adding a unit whose installed step file is cut, alone",
            installBrokenSecondUnit, { { "D209901011200288891", "tx/288891.mxy", sent(twoUnits) } },
            {}, { updatedText(0, 1), tx + "288891.mxy（题目要8个步骤，tx\\288821.mxy只有4个）" } },
        { "paper file, question list and step file, a chain of two needs, the step file cut", {},
            { { "D209901011200288891", "tx/288891.mxy", sent("0001\r\n05\r\n") },
                { "D209901011200288870", "tx/288870.mxy", sent(fiveQuestions) },
                { "D209901011200288820", "tx/288820.mxy", sent(threeSteps.left(9 * 214 + 100)) } },
            {},
            { updatedText(0, 3), tx + "288820.mxy（内容不完整或不是该类文件）",
                tx + "288870.mxy（要与tx\\288820.mxy一起更新）",
                tx + "288891.mxy（要与tx\\288870.mxy一起更新）" } },
        { "paper file, question list and step file, the step file short of the paper's question",
            {},
            { { "D209901011200288891", "tx/288891.mxy", sent("0001\r\n05\r\n") },
                { "D209901011200288870", "tx/288870.mxy", sent(fiveQuestions) },
                { "D209901011200288820", "tx/288820.mxy", sent(threeSteps) } },
            { "tx/288870.mxy", "tx/288820.mxy" },
            { updatedText(2, 3), tx + "288891.mxy（题目要15个步骤，tx\\288820.mxy只有12个）" } },
        { "answer file cut at a line end, the installed steps reading line 2",
            [&](const QString& dir) {
                writeOld(dir + "/tx/288820.mxy", readsLine2);
                writeOld(dir + "/tx/288890.mxy", twoAnswers);
            },
            { { "D209901011200288890", "tx/288890.mxy", sent(oneAnswer) } }, {},
            { updatedText(0, 1),
                tx + "288890.mxy（tx\\288820.mxy要用答案文件的第2行，tx\\288890.mxy只有1行）" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        std::map<QString, QByteArray> before;
        QByteArray list;
        const QString said = runUpdate(
            dir.path(), c.listed,
            [&](const QString& programDir) {
                if (c.prepare)
                    c.prepare(programDir);
                for (const Listed& l : c.listed)
                    before[l.local] = readFile(programDir + "/" + l.local);
            },
            &list);
        for (const Listed& l : c.listed) {
            const bool taken = c.taken.contains(QString::fromUtf8(l.local));
            EXPECT_EQ(readFile(dir.path() + "/" + l.local), taken ? l.route.body : before[l.local])
                << l.local;
        }
        const bool everyFile = int(c.taken.size()) == int(c.listed.size());
        EXPECT_EQ(readFile(dir.path() + "/tx/288895.mxy"),
            everyFile ? list : kInstalled.toLatin1() + "\r\n");
        for (const QString& part : c.said)
            EXPECT_TRUE(said.contains(part)) << said.toStdString() << "\n-- lacks --\n"
                                             << part.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/ksdata/update.stage"))
            << "the staging folder goes with the update";
    }
}

// The faults of the bank in `programDir`, with `over` (a file and the path read in its place)
// laid over it when given.
std::vector<shell::BankFault> bankFaults(
    const QString& programDir, const std::optional<std::pair<QString, QString>>& over = {})
{
    shell::BankView view(programDir, QStringLiteral("tx"));
    if (over)
        view.layOver(over->first, over->second);
    return shell::checkBank(view);
}

bool within(const std::vector<shell::BankFault>& faults, const std::vector<shell::BankFault>& of)
{
    return std::all_of(faults.begin(), faults.end(),
        [&](const shell::BankFault& f) { return std::find(of.begin(), of.end(), f) != of.end(); });
}

// Generated banks, some broken as installed, and generated updates of them, some files failing
// on the way: what an update leaves has no fault the bank did not have, whichever files the
// faults name; each file that came and was not taken would add one, joined alone to what was
// taken; every file not taken is named with a reason; and the version advances only with every
// listed file.
TEST(UpdWindow, AnUpdateOfAGeneratedBankAddsNoFaultAndRefusesOnlyWhereOneWouldBeAdded)
{
    const QByteArray fiveQuestions = UnitBank::questionList(3, 5);
    // Each file's variants: whole, and what cuts, widens or breaks what another file needs.
    const struct {
        const char* line;
        const char* local;
        std::vector<QByteArray> variants;
    } files[] = {
        { "D209901011200288891", "tx/288891.mxy",
            { "0001\r\n04\r\n", "0002\r\n0404\r\n", "0001\r\n05\r\n" } },
        { "D209901011200288870", "tx/288870.mxy",
            { UnitBank::questionList(2), UnitBank::questionList(3), fiveQuestions } },
        { "D209901011200288820", "tx/288820.mxy",
            { UnitBank::stepFile(2, "3112", "5346"), UnitBank::stepFile(3, "3112", "0001"),
                UnitBank::stepFile(3).left(9 * 214),
                withField(UnitBank::stepFile(2, "0020"), 0, 109, "002"),
                withField(UnitBank::stepFile(2), 0, 12, "l30001") } },
        { "D209901011200288871", "tx/288871.mxy", { UnitBank::questionList(2) } },
        { "D209901011200288821", "tx/288821.mxy",
            { UnitBank::stepFile(2), UnitBank::stepFile(2).left(4 * 214) } },
        { "M209901011200sMenu.sys", "sMenu.sys",
            { UnitBank::menuFile(), UnitBank::menuFile(254), UnitBank::menuFile(300) } },
        { "M209901011200ver.txt", "ver.txt",
            { UnitBank::ver(),
                testsupport::encodeNumericFile(
                    { "图像处理", "图像处理", "tx", "7", "第一单元", "第二单元" }) } },
        { "D209901011200288890", "tx/288890.mxy",
            { plat::encodeGbk(QStringLiteral("001新建\r\n")),
                plat::encodeGbk(QStringLiteral("001新建\r\n002打开\r\n")) } },
        { "D209901011200l30001", "tx/l30001.mxy", { picture("l30001") } },
    };
    QRandomGenerator random(69);
    for (int bank = 0; bank < 40; ++bank) {
        SCOPED_TRACE(bank);
        QTemporaryDir dir;
        std::vector<Listed> listed;
        std::vector<shell::BankFault> before;
        for (const auto& f : files) {
            if (random.bounded(2) == 0)
                continue;
            const QByteArray& sent = f.variants[random.bounded(int(f.variants.size()))];
            listed.push_back({ f.line, f.local,
                random.bounded(5) == 0 ? UpdateServer::Route { 500, "error" }
                                       : UpdateServer::Route { 200, sent } });
        }
        QByteArray list;
        const QString said = runUpdate(
            dir.path(), listed,
            [&](const QString& programDir) {
                for (const auto& f : files)
                    if (random.bounded(3) == 0)
                        writeOld(programDir + "/" + f.local,
                            f.variants[random.bounded(int(f.variants.size()))]);
                before = bankFaults(programDir);
            },
            &list);
        const std::vector<shell::BankFault> after = bankFaults(dir.path());
        EXPECT_TRUE(within(after, before)) << said.toStdString();
        bool every = true;
        for (const Listed& l : listed) {
            const QString local = QString::fromUtf8(l.local);
            if (!said.contains("\r\n" + QString(local).replace('/', '\\') + "（")) {
                EXPECT_EQ(l.route.status, 200) << local.toStdString() << ": unnamed";
                EXPECT_EQ(readFile(dir.path() + "/" + local), l.route.body) << local.toStdString();
                continue;
            }
            every = false;
            if (l.route.status != 200)
                continue;
            const QString sent = dir.path() + "/sent";
            writeFile(sent, l.route.body);
            EXPECT_FALSE(within(bankFaults(dir.path(), std::pair { local, sent }), before))
                << local.toStdString() << " would have added no fault\n"
                << said.toStdString();
        }
        EXPECT_EQ(
            readFile(dir.path() + "/tx/288895.mxy"), every ? list : kInstalled.toLatin1() + "\r\n");
    }
}

// Names are compared as the program opens its files, in any case and with or without ".mxy": a
// name listed again is fetched once and said, and a name in capitals replaces the file of that
// name in small letters. Once a copy listed twice was refused and went unsaid, and "L39000.GIF"
// became a new file beside the "l39000.gif" the program reads.
TEST(UpdWindow, ANameIsOneFileInAnyCaseAndListedTwiceIsFetchedOnce)
{
    QTemporaryDir dir;
    UpdateServer server;
    const QByteArray list = "201601011200\r\n"
                            "D201601011200l30001\r\n"
                            "D201601011200L30001.MXY\r\n"
                            "E201601011200L39000.GIF\r\n";
    server.routes[kListPath] = { 200, list };
    server.routes["/up/plmrx/图像处理/tx/l30001.rar"] = { 200, picture("new 1") };
    server.routes["/up/plmrx/图像处理/tx/L30001.rar"] = { 200, "a second copy, cut" };
    server.routes["/up/plmrx/图像处理/examdata/L39000.rar"] = { 200, picture("new gif") };
    writeOld(dir.path() + "/tx/l30001.mxy", "old 1");
    QDir(dir.path()).mkpath("examdata");
    writeOld(dir.path() + "/examdata/l39000.gif", "old gif");
    UpdaterApp app(dir.path(), server.baseUrl());

    app.open();

    EXPECT_EQ(server.paths.filter(QStringLiteral("30001"), Qt::CaseInsensitive).size(), 1)
        << lines(server.paths).toStdString();
    EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), picture("new 1"));
    EXPECT_EQ(QDir(app.file("examdata")).entryList(QDir::Files), QStringList { "l39000.gif" });
    EXPECT_EQ(readFile(app.file("examdata/l39000.gif")), picture("new gif"));
    EXPECT_EQ(readFile(app.file("tx/288895.mxy")), list);
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    EXPECT_EQ(app.boxes().shown[1].text,
        updatedText(2, 2)
            + "\r\n\r\n以下文件在更新列表中重复列出，只下载了一次：\r\ntx\\L30001.MXY");
}

// The plan reads the whole list before it decides, and the version follows what was taken: a
// list with nothing to fetch becomes the version (once it never did, and every check offered
// the same list again); a name listed with an older stamp and again, in another spelling, with a
// newer one is fetched (once it never was, and was said as fetched once); a name held by a
// folder keeps the version, whatever else arrives.
TEST(UpdWindow, ThePlanReadsTheWholeListBeforeItDecides)
{
    const QString base = QStringLiteral("/up/plmrx/图像处理/tx/");
    const auto copyOf = [](const QString& dir, bool current) {
        if (current)
            writeFile(dir + "/tx/l30001.mxy", "current 1"); // changed now, after every stamp
        else
            writeOld(dir + "/tx/l30001.mxy", "old 1");
    };
    const QString repeatedFetched
        = QStringLiteral("\r\n\r\n以下文件在更新列表中重复列出，只下载了一次：");
    const struct {
        const char* name;
        bool current; // l30001's copy is newer than every stamp listed
        QByteArray lines; // after the version line
        QStringList fetched; // the server paths asked for, under the data folder's
        QByteArray l30001; // its bytes after the update
        bool versionAdvances;
        QString said;
    } cases[] = {
        { "every listed file current", true, "D201601011200l30001\r\n", {}, "current 1", true,
            updatedText(0, 0) },
        { "older stamp first, newer in another spelling", false,
            "D201501010000l30001\r\nD201601011200L30001.MXY\r\n", { "L30001.rar" }, picture("L"),
            true, updatedText(1, 1) + repeatedFetched + "\r\ntx\\l30001.mxy" },
        { "newer stamp first, older again", false,
            "D201601011200l30001\r\nD201501010000L30001.MXY\r\n", { "l30001.rar" }, picture("l"),
            true, updatedText(1, 1) + repeatedFetched + "\r\ntx\\L30001.MXY" },
        { "listed twice, the copy newer than both", true,
            "D201601011200l30001\r\nD201501010000l30001.mxy\r\n", {}, "current 1", true,
            updatedText(0, 0)
                + "\r\n\r\n以下文件在更新列表中重复列出，本机的文件不比其中任何一行旧，"
                  "无需下载：\r\ntx\\l30001.mxy" },
        { "a name held by a folder beside a file that arrives", false,
            "D201601011200l30001\r\nD201601011200l30002\r\n", { "l30001.rar" }, picture("l"), false,
            updatedText(1, 1)
                + "\r\n\r\n以下文件的名称已被文件夹、链接或其他不是普通文件的项目占用，"
                  "未下载，原样保留：\r\ntx\\l30002.mxy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        UpdateServer server;
        const QByteArray list = "201601011200\r\n" + c.lines;
        server.routes[kListPath] = { 200, list };
        server.routes[base + "l30001.rar"] = { 200, picture("l") };
        server.routes[base + "L30001.rar"] = { 200, picture("L") };
        server.routes[base + "l30002.rar"] = { 200, picture("2") };
        QDir(dir.path()).mkpath("tx/l30002.mxy"); // a folder, for the case that lists it
        copyOf(dir.path(), c.current);
        UpdaterApp app(dir.path(), server.baseUrl());

        app.open();

        QStringList fetched = server.paths.filter(QRegularExpression("/tx/.*\\.rar$"));
        fetched.replaceInStrings(base, QString());
        EXPECT_EQ(lines(fetched), lines(c.fetched));
        EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), c.l30001);
        EXPECT_TRUE(QFileInfo(app.file("tx/l30002.mxy")).isDir());
        EXPECT_EQ(readFile(app.file("tx/288895.mxy")),
            c.versionAdvances ? list : kInstalled.toLatin1() + "\r\n");
        ASSERT_EQ(app.boxes().shown.size(), 2u);
        EXPECT_EQ(app.boxes().shown[1].text, c.said);
        EXPECT_FALSE(QFileInfo::exists(app.file("ksdata/update.stage")));
    }
}

// A power cut or a kill at any write of an update that brings a unit's question list and step
// file leaves the two wholly old or wholly new once the next start has rolled the change
// forward, and the bank version new only with them: once 7 of 68 such crash states left the
// step file new and the list old, and the launch refused the unit until another update came.
TEST(UpdWindow, EveryWriteOfAnUpdateIsACrashPoint)
{
    const QByteArray questions = UnitBank::questionList(3);
    const QByteArray steps = UnitBank::stepFile(3, "3112", "5346");
    const std::vector<Listed> listed {
        { "D209901011200288870", "tx/288870.mxy", { 200, questions } },
        { "D209901011200288820", "tx/288820.mxy", { 200, steps } },
    };
    int changes = 0;
    const auto faultAt = [&](int k) {
        changes = 0;
        records::io::setFaultHook([&changes, k](const QString&) {
            ++changes;
            return k > 0 && changes >= k ? records::io::Failure::FolderFull
                                         : records::io::Failure::None;
        });
    };
    QByteArray list;
    int total = 0;
    {
        QTemporaryDir dir;
        faultAt(0);
        EXPECT_EQ(runUpdate(dir.path(), listed, {}, &list), updatedText(2, 2));
        total = changes;
        records::io::setFaultHook({});
    }
    ASSERT_GE(total, 5) << "the journal, two renames, the version and the journal's removal";
    int sawOld = 0;
    int sawNew = 0;
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir dir;
        faultAt(k);
        runUpdate(dir.path(), listed, {});
        records::io::setFaultHook({});
        // The next start.
        core::AppState state;
        state.SkinPath = dir.path() + "/tx/";
        ASSERT_TRUE(records::completeBankChange(
            dir.path(), core::ErrorSite(state, QStringLiteral("updataexe"))));
        const bool isNew = readFile(dir.path() + "/tx/288820.mxy") == steps;
        EXPECT_EQ(
            readFile(dir.path() + "/tx/288870.mxy"), isNew ? questions : UnitBank::questionList(2));
        EXPECT_EQ(readFile(dir.path() + "/tx/288820.mxy"),
            isNew ? steps : UnitBank::stepFile(2, "3112", "5346"));
        EXPECT_EQ(
            readFile(dir.path() + "/tx/288895.mxy"), isNew ? list : kInstalled.toLatin1() + "\r\n");
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/ksdata/update.stage"));
        (isNew ? sawNew : sawOld)++;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0) << "a crash after the journal is whole ends new";
}

// What an update left in its staging folder goes at the next start: a change whose journal is
// whole is completed, and the update's own staged files are removed; a file of any other name
// stays, and so does the folder holding it. A journal naming a file outside the program folder
// was not written by the program: it is kept aside and applies nothing.
TEST(UpdWindow, TheNextStartCompletesAChangeAndRemovesOnlyWhatAnUpdateStaged)
{
    QTemporaryDir dir;
    const QString staging = dir.path() + "/ksdata/update.stage";
    QDir().mkpath(staging);
    QDir().mkpath(dir.path() + "/tx");
    writeFile(dir.path() + "/tx/l30001.mxy", "old 1");
    writeFile(dir.path() + "/outside", "kept");
    const auto start = [&] {
        core::AppState state;
        state.SkinPath = dir.path() + "/tx/";
        state.localNow = [] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30)); };
        return records::completeBankChange(
            dir.path(), core::ErrorSite(state, QStringLiteral("updataexe")));
    };

    writeFile(staging + "/00001.new", "new 1");
    writeFile(staging + "/00002.new", "left by an update cut short");
    writeFile(staging + "/notes.txt", "the learner's");
    writeFile(staging + "/change.ksj",
        records::encodeBankJournal(
            { { "00001.new", "tx/L30001.MXY" } }, records::UpdateFolders { dir.path(), "tx" })
            .value());
    ASSERT_TRUE(start());
    EXPECT_EQ(readFile(dir.path() + "/tx/l30001.mxy"), "new 1");
    EXPECT_EQ(QDir(dir.path() + "/tx").entryList(QDir::Files), QStringList { "l30001.mxy" });
    EXPECT_EQ(QDir(staging).entryList(QDir::Files), QStringList { "notes.txt" });

    writeFile(staging + "/00003.new", "new 2");
    writeFile(staging + "/change.ksj", "ksxt bank change 1\nmove 00003.new ../outside\nend\n");
    EXPECT_TRUE(start());
    EXPECT_EQ(readFile(dir.path() + "/outside"), "kept");
    const QStringList left = QDir(staging).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 2) << lines(left).toStdString();
    EXPECT_TRUE(left.contains("notes.txt"));
    EXPECT_EQ(left.filter("change.ksj.damaged-").size(), 1) << lines(left).toStdString();
}

// The bytes of a bank change journal moving `staged` over `target`, as the program writes one.
QByteArray journalMoving(const QString& staged, const QString& target)
{
    return "ksxt bank change 1\nmove " + staged.toUtf8() + ' ' + target.toUtf8() + "\nend\n";
}

// Every file under `dir` with its bytes (a link by where it points, not followed), so that a
// test sees anything written, removed or moved there.
QString treeOf(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString name = QDir(dir).relativeFilePath(f.filePath());
        if (f.isSymLink())
            entries << name + " -> " + f.symLinkTarget();
        else if (f.isDir())
            entries << name + "/";
        else
            entries << name + " " + QString::fromLatin1(readFile(f.filePath()).toBase64());
    }
    entries.sort();
    return lines(entries);
}

// A journal or staging folder left in the records folder is believed only as far as the program
// wrote it. Someone else's journal once replaced the program, server.ini (the next update went
// nowhere), the data folder, the records folder, the lock and a learner record; wrote through a
// link out of the program folder; moved files in a folder a linked staging folder pointed to;
// and a journal naming a staged link or folder stopped every later update ("上次更新的文件还
// 没有全部写入"). Now the start applies only a change the update itself could have made; anything
// else is set aside whole (the journal, or the staging folder), said once in the program's
// words, nothing outside the files an update writes changes, and the next update is taken whole.
TEST(UpdWindow, APreparedJournalOrStagingFolderChangesNothingAndTheNextUpdateIsTaken)
{
    enum class Aside { None, Journal, Staging };
    struct Case {
        const char* what;
        std::function<void(const QString& program, const QString& outside, const QString& staging)>
            prepare;
        Aside aside;
    };
    const QByteArray newSteps = UnitBank::stepFile(3, "3112", "5346");
    const auto staged = [&](const QString& staging, const QString& target) {
        QDir().mkpath(staging);
        writeFile(staging + "/00001.new", newSteps);
        writeFile(staging + "/change.ksj", journalMoving("00001.new", target));
    };
    const auto link = [](const QString& target, const QString& name) {
        ASSERT_TRUE(QFile::link(target, name)) << name.toStdString();
    };
    const auto onto = [&](const char* target) {
        return [&staged, target](const QString&, const QString&, const QString& staging) {
            staged(staging, QString::fromUtf8(target));
        };
    };
    std::vector<Case> cases {
        { "a change the update made", onto("tx/288820.mxy"), Aside::None },
        { "onto the program", onto("ksxt"), Aside::Journal },
        { "onto server.ini", onto("server.ini"), Aside::Journal },
        { "onto the data folder", onto("tx"), Aside::Journal },
        { "onto the records folder", onto("ksdata"), Aside::Journal },
        { "onto the lock", onto("ksdata/instance.lock"), Aside::Journal },
        { "onto a learner record", onto("ksdata/288862.mxy"), Aside::Journal },
        { "out of the folder with \\", onto("tx\\..\\..\\outside\\pwn.txt"), Aside::Journal },
        { "out of the folder with ..", onto("../outside/pwn.txt"), Aside::Journal },
        { "through a link in the records folder",
            [&](const QString& program, const QString& outside, const QString& staging) {
                link(outside, program + "/ksdata/evil");
                staged(staging, "ksdata/evil/pwn.txt");
            },
            Aside::Journal },
        { "through a linked folder of the program",
            [&](const QString& program, const QString& outside, const QString& staging) {
                QDir(program + "/examdata").removeRecursively();
                link(outside, program + "/examdata");
                staged(staging, "examdata/pwn.mxy");
            },
            Aside::Journal },
        { "onto a link",
            [&](const QString& program, const QString& outside, const QString& staging) {
                link(outside + "/kept.txt", program + "/tx/l30001.mxy");
                staged(staging, "tx/l30001.mxy");
            },
            Aside::Journal },
        { "onto a folder",
            [&](const QString& program, const QString&, const QString& staging) {
                QDir().mkpath(program + "/tx/l30002.mxy");
                staged(staging, "tx/l30002.mxy");
            },
            Aside::Journal },
        { "a staged link",
            [&](const QString&, const QString& outside, const QString& staging) {
                staged(staging, "tx/288820.mxy");
                QFile::remove(staging + "/00001.new");
                link(outside + "/kept.txt", staging + "/00001.new");
            },
            Aside::Journal },
        { "a staged folder",
            [&](const QString&, const QString&, const QString& staging) {
                staged(staging, "tx/288820.mxy");
                QFile::remove(staging + "/00001.new");
                QDir().mkpath(staging + "/00001.new");
            },
            Aside::Journal },
        { "a linked journal",
            [&](const QString&, const QString& outside, const QString& staging) {
                staged(staging, "tx/288820.mxy");
                QFile::rename(staging + "/change.ksj", outside + "/change.ksj");
                link(outside + "/change.ksj", staging + "/change.ksj");
            },
            Aside::Journal },
        { "a journal that is a folder",
            [&](const QString&, const QString&, const QString& staging) {
                staged(staging, "tx/288820.mxy");
                QFile::remove(staging + "/change.ksj");
                QDir().mkpath(staging + "/change.ksj");
            },
            Aside::Journal },
        { "a linked staging folder",
            [&](const QString&, const QString& outside, const QString& staging) {
                staged(outside + "/stage", "tx/288820.mxy");
                link(outside + "/stage", staging);
            },
            Aside::Staging },
        { "a staging folder that is a file",
            [&](const QString&, const QString&, const QString& staging) {
                writeFile(staging, "a file");
            },
            Aside::Staging },
        { "a staging folder nobody may read or write",
            [&](const QString&, const QString&, const QString& staging) {
                staged(staging, "tx/288820.mxy");
                QFile::setPermissions(staging, {});
            },
            Aside::Staging },
    };
    // Another account's folder, where the test may make one (as the superuser, as CI runs).
    if (::geteuid() == 0)
        cases.push_back({ "another account's staging folder",
            [&](const QString&, const QString&, const QString& staging) {
                staged(staging, "tx/288820.mxy");
                ASSERT_EQ(::chown(QFile::encodeName(staging).constData(), 65534, 65534), 0);
            },
            Aside::Staging });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString program = root.path() + "/program";
        const QString outside = root.path() + "/outside";
        const QString staging = program + "/ksdata/update.stage";
        QDir().mkpath(outside);
        UnitBank::install(program);
        writeFile(program + "/ksxt", "the program");
        writeFile(program + "/server.ini", "[server]\n");
        writeFile(program + "/ksdata/288862.mxy", "00010002\r\n");
        writeFile(outside + "/kept.txt", "outside");
        c.prepare(program, outside, staging);
        const QString outsideBefore = treeOf(outside);
        const QStringList untouched { "ksxt", "server.ini", "ksdata/288862.mxy", "tx/288870.mxy",
            "tx/288895.mxy", "ver.txt" };
        std::map<QString, QByteArray> before;
        for (const QString& f : untouched)
            before[f] = readFile(program + "/" + f);

        // The start, as it completes a change.
        core::AppState state;
        state.SkinPath = program + "/tx/";
        state.localNow = [] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30)); };
        EXPECT_TRUE(records::completeBankChange(program, core::ErrorSite(state, "updataexe")));

        EXPECT_EQ(treeOf(outside), outsideBefore);
        for (const QString& f : untouched)
            EXPECT_EQ(readFile(program + "/" + f), before[f]) << f.toStdString();
        EXPECT_EQ(readFile(program + "/tx/288820.mxy"),
            c.aside == Aside::None ? newSteps : UnitBank::stepFile(2, "3112", "5346"));
        const QStringList stagingAside = QDir(program + "/ksdata")
                                             .entryList(QDir::AllEntries | QDir::System)
                                             .filter("update.stage.damaged-");
        const QStringList journalAside = QDir(staging)
                                             .entryList(QDir::AllEntries | QDir::System)
                                             .filter("change.ksj.damaged-");
        EXPECT_EQ(stagingAside.size(), c.aside == Aside::Staging ? 1 : 0);
        EXPECT_EQ(journalAside.size(), c.aside == Aside::Journal ? 1 : 0);
        const QStringList told = records::takeJournalNotices(state);
        if (c.aside == Aside::None) {
            EXPECT_EQ(lines(told), QString()) << "a change completed at the start is silent";
        } else {
            ASSERT_EQ(told.size(), 1) << lines(told).toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("学习记录都已保留")));
            EXPECT_TRUE(told[0].contains(QStringLiteral("请点击“升级”重新获取")));
            EXPECT_TRUE(told[0].contains(
                c.aside == Aside::Journal ? journalAside.value(0) : stagingAside.value(0)))
                << told[0].toStdString();
        }

        // The next update is taken whole.
        const QByteArray questions = UnitBank::questionList(3);
        const std::vector<Listed> pair {
            { "D209901011200288870", "tx/288870.mxy", { 200, questions } },
            { "D209901011200288820", "tx/288820.mxy", { 200, newSteps } },
        };
        EXPECT_EQ(runUpdate(program, pair, {}), updatedText(2, 2));
        EXPECT_EQ(readFile(program + "/tx/288870.mxy"), questions);
        EXPECT_EQ(readFile(program + "/tx/288820.mxy"), newSteps);
        EXPECT_EQ(treeOf(outside), outsideBefore);
        for (const QString& aside : stagingAside)
            QFile::setPermissions(program + "/ksdata/" + aside,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A staging folder the program can neither use nor rename aside is said with what to do, where
// every update once ended "（文件无法写入）" for every file, for good; once it can be moved, the
// next update sets it aside and is taken whole.
TEST(UpdWindow, AStagingFolderThatCanNeitherBeUsedNorMovedIsSaidAndTheNextUpdateWorks)
{
    QTemporaryDir dir;
    const QString staging = dir.path() + "/ksdata/update.stage";
    const auto prepare = [&](const QString&) {
        QDir().mkpath(staging);
        QFile::setPermissions(staging, {});
    };
    const QByteArray questions = UnitBank::questionList(3);
    const QByteArray steps = UnitBank::stepFile(3, "3112", "5346");
    const std::vector<Listed> pair {
        { "D209901011200288870", "tx/288870.mxy", { 200, questions } },
        { "D209901011200288820", "tx/288820.mxy", { 200, steps } },
    };
    // Nothing can rename it: the disk refuses every change of its name.
    records::io::setFaultHook([&](const QString& path) {
        return QDir::cleanPath(path) == QDir::cleanPath(staging)
            ? records::io::Failure::FolderNotWritable
            : records::io::Failure::None;
    });
    const QString said = runUpdate(dir.path(), pair, prepare);
    records::io::setFaultHook({});
    EXPECT_TRUE(said.startsWith(updatedText(0, 0))) << said.toStdString();
    EXPECT_TRUE(said.contains(records::stagingUnusableText())) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("上次更新的文件还没有全部写入")))
        << said.toStdString();
    EXPECT_EQ(readFile(dir.path() + "/tx/288820.mxy"), UnitBank::stepFile(2, "3112", "5346"));

    // Its setting aside is said in a box of its own before the update's notice.
    runUpdate(dir.path(), pair, {});
    EXPECT_EQ(readFile(dir.path() + "/tx/288820.mxy"), steps);
    EXPECT_EQ(readFile(dir.path() + "/tx/288870.mxy"), questions);
    for (const QString& aside : QDir(dir.path() + "/ksdata")
                                    .entryList(QDir::AllEntries | QDir::System)
                                    .filter("update.stage."))
        QFile::setPermissions(dir.path() + "/ksdata/" + aside,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A power cut keeps what was flushed; of the rest, a file system may keep any part, in any order
// (a change in one folder lasting while an earlier one in another is lost). At every cut of an
// update of a unit's two files, each loss of what was not flushed yet is tried: the staging
// folder's creation (once lost after the unit's question list was renamed, so the next start
// found no journal and the unit stayed half new), the journal's creation, each rename. The next
// start then leaves the unit and the bank version wholly old or wholly new.
TEST(UpdWindow, EveryPowerCutOfAnUpdateLeavesTheUnitWhollyOldOrNew)
{
    const QByteArray questions = UnitBank::questionList(3);
    const QByteArray steps = UnitBank::stepFile(3, "3112", "5346");
    const std::vector<Listed> listed {
        { "D209901011200288870", "tx/288870.mxy", { 200, questions } },
        { "D209901011200288820", "tx/288820.mxy", { 200, steps } },
    };
    const std::map<QString, std::pair<QByteArray, QByteArray>> unit {
        { "tx/288870.mxy", { UnitBank::questionList(2), questions } },
        { "tx/288820.mxy", { UnitBank::stepFile(2, "3112", "5346"), steps } },
    };
    QByteArray list;
    std::vector<QString> calls; // every change and flush the update asked for, in order
    int cutAt = 0;
    records::io::setFaultHook([&](const QString& path) {
        calls.push_back(QDir::cleanPath(path));
        return cutAt > 0 && int(calls.size()) >= cutAt ? records::io::Failure::Other
                                                       : records::io::Failure::None;
    });
    int total = 0;
    {
        QTemporaryDir dir;
        EXPECT_EQ(runUpdate(dir.path(), listed, {}, &list), updatedText(2, 2));
        total = int(calls.size());
    }
    const QByteArray oldVersion = kInstalled.toLatin1() + "\r\n";
    int statesTried = 0;
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir cut;
        calls.clear();
        cutAt = k;
        runUpdate(cut.path(), listed, {});
        cutAt = 0;
        const std::vector<QString> made(calls.begin(), calls.begin() + (k - 1));
        const QString stagingPath = QDir::cleanPath(cut.path() + "/ksdata/update.stage");
        const QString journalPath = stagingPath + "/change.ksj";
        // What did not last unless its folder was flushed after it: by the path it was asked
        // for, the folder whose flush makes it last.
        struct Unflushed {
            QString path;
            QString folder;
        };
        std::vector<Unflushed> losable;
        const auto flushedAfter = [&](size_t at, const QString& folder) {
            return std::find(made.begin() + qsizetype(at) + 1, made.end(), folder) != made.end();
        };
        bool stagingSeen = false;
        bool journalSeen = false;
        for (size_t n = 0; n < made.size(); ++n) {
            const QString& p = made[n];
            const QString rel = QDir(cut.path()).relativeFilePath(p);
            const bool first = p == stagingPath ? !std::exchange(stagingSeen, true)
                : p == journalPath              ? !std::exchange(journalSeen, true)
                                                : unit.count(rel) || rel == "tx/288895.mxy";
            if (first && !flushedAfter(n, QFileInfo(p).path()))
                losable.push_back({ p, QFileInfo(p).path() });
        }
        ASSERT_LE(losable.size(), 6u);
        const QString afterCut = cut.path();
        for (unsigned lost = 0; lost < (1u << losable.size()); ++lost) {
            SCOPED_TRACE(lost);
            ++statesTried;
            QTemporaryDir state;
            // The disk after the cut: a copy of what the run left, less what is lost.
            QDirIterator it(afterCut, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo f(it.next());
                const QString to
                    = state.path() + "/" + QDir(afterCut).relativeFilePath(f.filePath());
                if (f.isDir())
                    QDir().mkpath(to);
                else
                    QFile::copy(f.filePath(), to);
            }
            const auto there = [&](const QString& p) {
                return state.path() + "/" + QDir(afterCut).relativeFilePath(p);
            };
            // A lost rename: the old file is back and, while the journal is there, the staged one.
            std::map<QString, QString> stagedOf;
            for (const QString& line : QString::fromUtf8(readFile(there(journalPath))).split('\n'))
                if (line.startsWith("move "))
                    stagedOf[line.section(' ', 2)] = line.section(' ', 1, 1);
            for (size_t n = 0; n < losable.size(); ++n) {
                if (!(lost & (1u << n)))
                    continue;
                const QString& p = losable[n].path;
                if (p == stagingPath) {
                    QDir(there(p)).removeRecursively();
                } else if (p == journalPath) {
                    QFile::remove(there(p));
                } else {
                    const QString rel = QDir(afterCut).relativeFilePath(p);
                    const QByteArray old = rel == "tx/288895.mxy" ? oldVersion : unit.at(rel).first;
                    const QByteArray now = rel == "tx/288895.mxy" ? list : unit.at(rel).second;
                    writeFile(there(p), old);
                    if (stagedOf.count(rel) && QFileInfo(there(stagingPath)).isDir())
                        writeFile(there(stagingPath) + "/" + stagedOf[rel], now);
                }
            }
            // The next start.
            core::AppState next;
            next.SkinPath = state.path() + "/tx/";
            ASSERT_TRUE(
                records::completeBankChange(state.path(), core::ErrorSite(next, "updataexe")));
            const bool isNew = readFile(state.path() + "/tx/288820.mxy") == steps;
            for (const auto& [file, contents] : unit)
                EXPECT_EQ(
                    readFile(state.path() + "/" + file), isNew ? contents.second : contents.first)
                    << file.toStdString();
            EXPECT_EQ(readFile(state.path() + "/tx/288895.mxy"), isNew ? list : oldVersion);
        }
    }
    records::io::setFaultHook({});
    EXPECT_GT(statesTried, total);
}

// A records folder moved away while a file arrives: the transfer ends at its next part and what
// it wrote goes, in the moved folder too, where the staged file once went on growing to its full
// size and was left.
TEST(UpdWindow, ARecordsFolderMovedAwayDuringADownloadKeepsNothingOfIt)
{
    QTemporaryDir dir;
    UnitBank::install(dir.path());
    UpdateServer server;
    const QByteArray steps = UnitBank::stepFile(40, "3112", "5346");
    server.routes[kListPath] = { 200, "201601011200\r\nD209901011200288820\r\n" };
    server.routes["/up/plmrx/图像处理/tx/288820.rar"] = { 200, {}, true }; // answered below
    UpdaterApp app(dir.path(), server.baseUrl());
    auto& lock = static_cast<testsupport::FakeSingleInstance&>(*app.sys->services().singleInstance);
    records::io::requireLock(app.sys->state, [&lock] { return lock.stillHeld(); });
    const QString moved = dir.path() + "/moved";
    bool restSent = false;
    QObject duringTheRun;
    server.arrived = [&](const QString& path) {
        if (!path.endsWith("288820.rar"))
            return;
        ASSERT_TRUE(QDir().rename(dir.path() + "/ksdata", moved));
        lock.lost = true;
        QPointer<QTcpSocket> socket = server.latest;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(steps.size())
            + "\r\n\r\n" + steps.left(1000));
        QTimer::singleShot(200, &duringTheRun, [&restSent, socket, rest = steps.mid(1000)] {
            restSent = true;
            if (socket)
                socket->write(rest);
        });
    };

    app.open();

    EXPECT_FALSE(restSent) << "the transfer ended at its first part, not at its end";
    EXPECT_EQ(lines(filesUnder(moved).filter(QRegularExpression("^update\\.stage/."))), QString());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/ksdata"));
    EXPECT_EQ(readFile(dir.path() + "/tx/288820.mxy"), UnitBank::stepFile(2, "3112", "5346"));
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    EXPECT_TRUE(app.boxes().shown[1].text.contains(
        QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了")));
}

// A copy whose records folder is lost while a file arrives writes it nowhere and says why: once
// the file in flight was called incomplete and the notice that nothing more is saved came again
// at every later operation. The update stops there, the later files are not asked for, and the
// notice names the lost folder once.
TEST(UpdWindow, AFolderLostDuringTheUpdateStopsItAndIsNamed)
{
    QTemporaryDir dir;
    UnitBank::install(dir.path());
    UpdateServer server;
    server.routes[kListPath]
        = { 200, "201601011200\r\nK209901011200288862\r\nE209901011200010100\r\n" };
    server.routes["/up/plmrx/图像处理/ksdata/288862.rar"] = { 200, "00010002\r\n" };
    server.routes["/up/plmrx/图像处理/examdata/010100.rar"] = { 200, picture("new") };
    UpdaterApp app(dir.path(), server.baseUrl());
    auto& lock = static_cast<testsupport::FakeSingleInstance&>(*app.sys->services().singleInstance);
    records::io::requireLock(app.sys->state, [&lock] { return lock.stillHeld(); });
    server.arrived = [&](const QString& path) {
        if (path.endsWith("288862.rar"))
            lock.lost = true;
    };

    app.open();

    EXPECT_FALSE(QFile::exists(app.file("ksdata/288862.mxy")));
    EXPECT_FALSE(QFile::exists(app.file("examdata/010100.mxy")));
    EXPECT_FALSE(server.paths.contains("/up/plmrx/图像处理/examdata/010100.rar"));
    EXPECT_EQ(readFile(app.file("tx/288895.mxy")), kInstalled.toLatin1() + "\r\n");
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    const QString said = app.boxes().shown[1].text;
    EXPECT_TRUE(said.contains(QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ksdata\\288862.mxy"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("examdata\\010100.mxy"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("收到的内容不完整"))) << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("本程序不再保存记录")), 1) << said.toStdString();

    // The update command afterwards refuses at once, without the notice that was said.
    server.paths.clear();
    shell::openUpdater(*app.sys);
    EXPECT_EQ(lines(server.paths), QString());
    ASSERT_EQ(app.boxes().shown.size(), 3u);
    EXPECT_TRUE(app.boxes().shown[2].text.contains(
        QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了")));
    EXPECT_FALSE(app.boxes().shown[2].text.contains(QStringLiteral("本程序不再保存记录")));
}

// Lost while the list's copy arrives: the copy is not written, nothing is asked, and the
// learner is told why instead of that the check failed.
TEST(UpdWindow, AFolderLostWhileTheListArrivesAsksNothing)
{
    QTemporaryDir dir;
    UpdateServer server;
    server.routes[kListPath] = { 200, "201601011200\r\nK201601011200288862\r\n" };
    UpdaterApp app(dir.path(), server.baseUrl());
    auto& lock = static_cast<testsupport::FakeSingleInstance&>(*app.sys->services().singleInstance);
    records::io::requireLock(app.sys->state, [&lock] { return lock.stillHeld(); });
    server.arrived = [&](const QString& path) {
        if (path == kListPath && server.paths.count(kListPath) == 2)
            lock.lost = true;
    };

    FrmUpdata& f = app.open();

    EXPECT_FALSE(QFile::exists(app.file("ksdata/288895.mxy")));
    EXPECT_FALSE(f.isLoaded());
    ASSERT_EQ(app.boxes().shown.size(), 1u);
    EXPECT_TRUE(app.boxes().shown[0].text.contains(
        QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了")))
        << app.boxes().shown[0].text.toStdString();
}

// The update command on a window left open from an earlier check showed that check's "已是最新版
// 本" after the records folder was lost, though nothing was fetched: it refuses instead and the
// window closes.
TEST(UpdWindow, TheUpdateCommandAfterTheFolderIsLostRefusesAtOnce)
{
    QTemporaryDir dir;
    UpdateServer server;
    server.routes[kListPath] = { 200, kInstalled.toLatin1() + "\r\n" };
    UpdaterApp app(dir.path(), server.baseUrl());
    auto& lock = static_cast<testsupport::FakeSingleInstance&>(*app.sys->services().singleInstance);
    records::io::requireLock(app.sys->state, [&lock] { return lock.stillHeld(); });
    FrmUpdata& f = app.open();
    ASSERT_TRUE(f.visible());
    f.hide(); // the window is left behind others, still loaded
    lock.lost = true;
    server.paths.clear();

    shell::openUpdater(*app.sys);

    EXPECT_EQ(lines(server.paths), QString()) << "nothing fetched";
    EXPECT_FALSE(f.isLoaded());
    ASSERT_EQ(app.boxes().shown.size(), 1u);
    EXPECT_TRUE(app.boxes().shown[0].text.contains(
        QStringLiteral("本程序运行期间，记录文件夹（ksdata）被删除或替换了")))
        << app.boxes().shown[0].text.toStdString();
    EXPECT_TRUE(app.boxes().shown[0].text.contains(QStringLiteral("本程序不再保存记录")));
}

// A list that names a file the program keeps for itself is refused whole, whatever the case of
// the name: once a list naming the journal had it downloaded, and the next start rolled it
// forward over the favourites. Nothing is fetched or written and the learner is told.
TEST(UpdWindow, AListNamingAFileTheProgramKeepsIsRefused)
{
    const char* const owned[] = {
        "K201601011200journal.ksj",
        "K201601011200JOURNAL.KSJ",
        "K201601011200instance.lock",
        "K201601011200288895",
        "K20160101120020160102030405.txt",
        "K201601011200288862.mxy.damaged-20160101-1200",
        "E201601011200010100.mxy.damaged-20160101-1200",
        "K201601011200.ksxt-saving.288862.mxy.AbC123",
        "D201601011200288895",
    };
    for (const char* line : owned) {
        SCOPED_TRACE(line);
        QTemporaryDir dir;
        UpdateServer server;
        server.routes[kListPath] = { 200, "201601011200\r\n" + QByteArray(line) + "\r\n" };
        UpdaterApp app(dir.path(), server.baseUrl());
        const QStringList before = filesUnder(dir.path());

        app.open();

        EXPECT_EQ(lines(server.paths.filter("plmrx")), lines({ kListPath, kListPath }))
            << "no file was asked for";
        EXPECT_EQ(lines(filesUnder(dir.path())), lines(before)) << "nothing was written";
        ASSERT_EQ(app.boxes().shown.size(), 1u);
        EXPECT_EQ(app.boxes().shown[0].text,
            QStringLiteral("更新列表已损坏（第2行的文件是本程序自用的文件，不能由更新写入），"
                           "未下载任何文件，题库保持原样。请稍后再试。"));
        EXPECT_FALSE(app.sys->ended());
    }
}

// A list as the bank's server writes it is read as such, not refused: a padded stamp line with
// words after the stamp, lines too short to name a file and later lines beginning "20"
// skipped, unknown and lower-case folder codes filing their file with the line before (the
// program folder before any), a stamp that names no real day, any characters in a name.
TEST(UpdWindow, AListAsTheBanksServerWritesItIsRead)
{
    QTemporaryDir dir;
    UpdateServer server;
    const QByteArray list = " 201601011200 new bank \r\n"
                            "x201601011200first1\r\n"
                            "D201601011200288870\r\n"
                            "d201601011200288871\r\n"
                            "K201601011200abcde\r\n"
                            "201601011200l30002xyz\r\n"
                            "E201602301200.hidden1\r\n"
        + plat::encodeGbk(QStringLiteral("?201601012400题库说明.txt\r\n"));
    const QByteArray text = plat::encodeGbk(QStringLiteral("0101 02新建文件\r\n"));
    const QString base = QStringLiteral("/up/plmrx/图像处理/");
    server.routes[kListPath] = { 200, list };
    server.routes[base + "first1.rar"] = { 200, "first" };
    server.routes[base + "tx/288870.rar"] = { 200, text };
    server.routes[base + "tx/288871.rar"] = { 200, text };
    // A name with a "." keeps it here, and loses its last four characters on the server.
    server.routes[base + "examdata/.hid.rar"] = { 200, "hidden" };
    server.routes[base + "examdata/题库说明.rar"] = { 200, "说明" };
    UpdaterApp app(dir.path(), server.baseUrl());

    app.open();

    // In the list's order: every file is judged once all have come.
    EXPECT_EQ(lines(server.paths.filter(base)),
        lines({ kListPath, kListPath, base + "first1.rar", base + "tx/288870.rar",
            base + "tx/288871.rar", base + "examdata/.hid.rar", base + "examdata/题库说明.rar" }));
    EXPECT_EQ(readFile(app.file("first1.mxy")), "first");
    EXPECT_EQ(readFile(app.file("tx/288870.mxy")), text);
    EXPECT_EQ(readFile(app.file("tx/288871.mxy")), text);
    EXPECT_EQ(readFile(app.file("examdata/.hidden1")), "hidden");
    EXPECT_EQ(readFile(app.file("examdata/题库说明.txt")), "说明");
    EXPECT_EQ(readFile(app.file("tx/288895.mxy")), list);
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    EXPECT_EQ(app.boxes().shown[1].text, updatedText(5, 5));
}

// A server that sends one byte every half second once held the updater 30 s for each listed
// file. The whole update has one time limit, whose end the window shows while it runs: at the
// limit the file on its way is given up, the rest are not asked for, and the learner is told.
// The limit and the end shown run on the program's clock, here the virtual one.
TEST(UpdWindow, ASlowServerEndsTheUpdateAtItsTimeLimit)
{
    QTemporaryDir dir;
    UpdateServer server;
    const QByteArray list = "201601011200\r\n"
                            "D201601011200l30001\r\n"
                            "D201601011200l30002\r\n"
                            "D201601011200l30003\r\n";
    const QString base = QStringLiteral("/up/plmrx/图像处理/tx/");
    server.routes[kListPath] = { 200, list };
    // The first file never comes; the others would come at once, were they asked for.
    server.routes[base + "l30001.rar"] = { 200, {}, true };
    server.routes[base + "l30002.rar"] = { 200, picture("new 2") };
    server.routes[base + "l30003.rar"] = { 200, picture("new 3") };
    writeOld(dir.path() + "/tx/l30001.mxy", "old 1");
    writeOld(dir.path() + "/tx/l30003.mxy", "old 3");
    UpdaterApp app(dir.path(), server.baseUrl());
    testsupport::VirtualClock& clock = app.run->clock;
    // The update begins when the window's timer runs, 100 ms after the load: at 23:59:58.900,
    // so its 1.2 s end at 00:00:00.100 the next day.
    clock.setLocalNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 800)));
    FrmUpdata& f = app.sys->form<FrmUpdata>();
    QObject duringTheRun; // what is still queued at the end goes with it
    // What the window shows while the first file is on its way, which waits there to the last
    // millisecond of the update's limit; should it wait on, it arrives whole.
    bool shown = false;
    bool closable = true;
    QString label2;
    bool dueAtTheUpdatesEnd = false;
    server.arrived = [&](const QString& path) {
        if (path != base + "l30001.rar")
            return;
        shown = f.visible();
        closable = f.ui().Command1.enabled();
        label2 = f.ui().Label2.caption();
        f.closeRequest(); // the window manager's close
        closable = closable || !f.isLoaded();
        dueAtTheUpdatesEnd
            = testsupport::holdToTheLimit(clock, 1200, duringTheRun, [socket = server.latest] {
                  if (socket)
                      shelltest::reply(socket, "200 OK", picture("too late"));
              });
    };

    // A file's own limits far beyond the whole update's.
    app.sys->services().http->stallLimitMs = 30000;
    app.open({ 1000, 30000, 500, 1200 });

    EXPECT_TRUE(dueAtTheUpdatesEnd) << "the file's wait ends with the update";
    EXPECT_EQ(lines(server.paths.filter(base + "l3")), base + "l30001.rar");
    EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), "old 1");
    EXPECT_FALSE(QFileInfo::exists(app.file("tx/l30002.mxy")));
    EXPECT_EQ(readFile(app.file("tx/288895.mxy")), kInstalled.toLatin1() + "\r\n");
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    const QString said = app.boxes().shown[1].text;
    EXPECT_TRUE(said.contains(QStringLiteral("更新已到时限"))) << said.toStdString();
    // The files never asked for are named, in the notice and the run log: once they went
    // unsaid, and then a file with a copy was said as not installed.
    EXPECT_TRUE(said.endsWith(
        QStringLiteral("更新已到时限，以下文件没有下载，未替换，原文件保留，留待下次更新："
                       "\r\ntx\\l30003.mxy\r\n\r\n"
                       "更新已到时限，以下文件没有下载，未安装，留待下次更新：\r\ntx\\l30002.mxy")))
        << said.toStdString();
    EXPECT_EQ(readFile(app.file("tx/l30003.mxy")), "old 3");
    for (const char* untried : { "l30002.mxy", "l30003.mxy" })
        EXPECT_EQ(app.reports.filter(QString::fromLatin1(untried))
                      .filter(QStringLiteral("the update's time limit passed"))
                      .size(),
            1)
            << lines(app.reports).toStdString();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(closable) << "neither the button nor the window manager closes it meanwhile";
    EXPECT_EQ(label2, QStringLiteral("正在更新，最迟00:00:00结束。"));
    EXPECT_TRUE(app.sys->ended());
}

// A link, a pipe or a folder where a download lands (the advert, the list's copy, a listed file,
// the bank version file) is renamed aside whole, logged and said; the download then lands in a
// file of its own. A link's target keeps its bytes.
TEST(UpdWindow, WhatIsNotAPlainFileAtADownloadsNameIsNeverWrittenThrough)
{
    using testsupport::Planted;
    const struct {
        const char* name;
        Planted entry;
    } entries[] = { { "a link", Planted::Link }, { "a pipe", Planted::Pipe },
        { "a folder", Planted::Folder } };
    const QByteArray list = "201601011200\r\nD201601011200l30001\r\n";
    const struct {
        const char* file;
        QByteArray arrives;
        bool listed = false;
    } names[] = {
        { "ksdata/170100.mxy", "广告" },
        { "ksdata/288895.mxy", list },
        { "tx/l30001.mxy", picture("new l30001"), true },
        { "tx/288895.mxy", list },
    };
    for (const auto& e : entries) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(e.name) + " at " + n.file);
            QTemporaryDir dir;
            UpdateServer server;
            server.routes[kListPath] = { 200, list };
            server.routes[kAdvertPath] = { 200, "广告" };
            server.routes["/up/plmrx/图像处理/tx/l30001.rar"] = { 200, picture("new l30001") };
            const QString name = dir.path() + "/" + n.file;
            const QString target = dir.path() + "/elsewhere.txt";
            // Read as the installed version when followed, so the check runs all the same.
            const QByteArray elsewhere = kInstalled.toLatin1() + "\r\n";
            testsupport::PlantedPipes pipes;
            // Older than the list, so that a listed file behind the link is fetched.
            writeOld(target, elsewhere);
            ASSERT_TRUE(testsupport::plantAt(name, e.entry, pipes, target));
            UpdaterApp app(dir.path(), server.baseUrl());
            app.sys->state.BankVersion = kInstalled;

            app.open();

            EXPECT_FALSE(pipes.fired());
            EXPECT_EQ(readFile(target), elsewhere);
            QString said;
            for (const auto& box : app.boxes().shown)
                said += box.text + "\n";
            if (n.listed) {
                // A listed name is the bank's file: what is not a plain file there is left as
                // it is, said by name, and the version stays, so the next check fetches it.
                const QFileInfo there(name);
                switch (e.entry) {
                case Planted::Link:
                    EXPECT_EQ(there.symLinkTarget(), target) << "left in place";
                    break;
                case Planted::Pipe:
                    EXPECT_TRUE(there.exists() && !there.isFile() && !there.isDir());
                    break;
                case Planted::Folder:
                    EXPECT_EQ(readFile(name + "/inside"), "inside");
                    break;
                }
                EXPECT_TRUE(QDir(QFileInfo(name).path())
                                .entryList({ QFileInfo(name).fileName() + ".damaged-*" },
                                    QDir::AllEntries | QDir::System)
                                .isEmpty());
                EXPECT_EQ(readFile(app.file("tx/288895.mxy")), kInstalled.toLatin1() + "\r\n");
                EXPECT_TRUE(said.contains("tx\\l30001.mxy")) << said.toStdString();
                EXPECT_TRUE(said.contains(updatedText(0, 0))) << said.toStdString();
                continue;
            }
            EXPECT_EQ(readFile(name), n.arrives);
            const QStringList aside = QDir(QFileInfo(name).path())
                                          .entryList({ QFileInfo(name).fileName() + ".damaged-*" },
                                              QDir::AllEntries | QDir::System);
            ASSERT_EQ(aside.size(), 1);
            const QFileInfo kept(QFileInfo(name).path() + "/" + aside[0]);
            switch (e.entry) {
            case Planted::Link:
                EXPECT_TRUE(kept.isSymLink());
                EXPECT_EQ(kept.symLinkTarget(), target);
                break;
            case Planted::Pipe:
                EXPECT_TRUE(kept.exists() && !kept.isFile() && !kept.isDir());
                break;
            case Planted::Folder:
                EXPECT_EQ(readFile(kept.filePath() + "/inside"), "inside");
                break;
            }
            EXPECT_TRUE(app.reports.join("\n").contains(aside[0]))
                << qPrintable(lines(app.reports));
            EXPECT_TRUE(said.contains(aside[0])) << said.toStdString();
            EXPECT_TRUE(said.contains(updatedText(1, 1))) << said.toStdString();
        }
    }
}

// The list's copy is read back within the list's own limit (the download's is far larger): at
// the limit its files are fetched and it becomes the bank version file; one byte past, it is
// reported and nothing is fetched or replaced.
TEST(UpdWindow, TheListsCopyIsReadWithinItsLimit)
{
    for (const qint64 size : { records::kMaxUpdateListBytes, records::kMaxUpdateListBytes + 1 }) {
        const bool over = size > records::kMaxUpdateListBytes;
        SCOPED_TRACE(over ? "one byte past" : "at the limit");
        QTemporaryDir dir;
        UpdateServer server;
        QByteArray list = "201601011200\r\nD201601011200l30001\r\n";
        list += QByteArray(size - list.size() - 2, ' ') + "\r\n";
        ASSERT_EQ(list.size(), size);
        server.routes[kListPath] = { 200, list };
        server.routes["/up/plmrx/图像处理/tx/l30001.rar"] = { 200, picture("new l30001") };
        UpdaterApp app(dir.path(), server.baseUrl());
        // The check's own fetch may take the whole list here.
        app.sys->services().http->maxReplyBytes = 2 * size;

        app.open();

        // A copy over its limit is refused like any unfit download: nothing is put in ksdata,
        // and the learner is told the check failed, not that an update took place.
        EXPECT_EQ(QFileInfo::exists(app.file("ksdata/288895.mxy")), !over);
        if (!over) {
            EXPECT_EQ(readFile(app.file("ksdata/288895.mxy")), list)
                << "the download took it whole";
        }
        EXPECT_EQ(QFileInfo::exists(app.file("tx/l30001.mxy")), !over);
        EXPECT_EQ(
            readFile(app.file("tx/288895.mxy")), over ? kInstalled.toLatin1() + "\r\n" : list);
        EXPECT_EQ(app.reports.filter("288895.mxy").size(), over ? 1 : 0)
            << qPrintable(lines(app.reports));
        if (over) {
            EXPECT_TRUE(app.boxes().shown.empty());
            EXPECT_EQ(
                app.sys->form<FrmUpdata>().ui().Label2.caption(), shell::kUpdateCheckFailedText);
            continue;
        }
        ASSERT_EQ(app.boxes().shown.size(), 2u);
        EXPECT_EQ(app.boxes().shown[1].text, updatedText(1, 1));
    }
}

// The network waits run on the service's clock, here a virtual one: each request (the advert's at
// the load, then the check's) waits one millisecond short of its limit and ends at it, and a
// check that ends so is said.
TEST(UpdWindow, ASilentServerEndsTheCheckAtItsLimit)
{
    QTemporaryDir dir;
    LoopbackServer server(LoopbackServer::Mode::Never);
    ASSERT_TRUE(server.listening());
    testsupport::VirtualClock limits; // outlives the services that use it
    UpdaterApp app(dir.path(), server.baseUrl());
    app.sys->services().http->timeLimitClock = &limits;
    FrmUpdata& f = app.sys->form<FrmUpdata>();
    f.limits = { 300, 300, 300 };
    QObject duringTheRun; // what is still queued at the end goes with it
    // The requests whose limit, a millisecond short of it, was still to pass.
    QStringList dueAtTheirLimit;
    server.arrived = [&](QTcpSocket* socket) {
        const QString target = QUrl::fromPercentEncoding(server.targets.last().toUtf8());
        if (testsupport::holdToTheLimit(limits, 300, duringTheRun,
                // A newer list, should the limit not end the wait.
                [socket = QPointer<QTcpSocket>(socket)] {
                    if (socket)
                        shelltest::reply(socket, "200 OK", "201601011200\r\n");
                }))
            dueAtTheirLimit << target;
    };

    f.show();
    app.driver->advance(100);

    EXPECT_EQ(lines(dueAtTheirLimit), lines({ kAdvertPath, kListPath }));
    EXPECT_EQ(limits.nowMs(), 600);
    EXPECT_EQ(f.ui().Label2.caption(), shell::kUpdateCheckFailedText);
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(app.boxes().shown.empty());
    EXPECT_FALSE(app.sys->ended());
}

// The advert's wait and the update never nest: an advert that comes whole within its limit is
// taken, however long the update the window then runs takes. Once the update ran inside the
// advert's wait, so the advert's limit passed while files arrived and the advert was dropped.
TEST(UpdWindow, AWholeAdvertIsTakenWhateverTheUpdateDoes)
{
    QTemporaryDir dir;
    UpdateServer server;
    const QByteArray advert
        = plat::encodeGbk(QStringLiteral("新题库已上线\r\n255\r\nhttp://example.org/\r\n"));
    const QString file = QStringLiteral("/up/plmrx/图像处理/tx/l30001.rar");
    server.routes[kListPath] = { 200, "201601011200\r\nD201601011200l30001\r\n" };
    server.routes[kAdvertPath] = { 200, {}, true }; // answered below
    server.routes[file] = { 200, {}, true };
    UpdaterApp app(dir.path(), server.baseUrl());
    testsupport::VirtualClock& clock = app.run->clock;
    // The advert comes whole 300 ms into its 500 ms; the listed file 800 ms after it is asked
    // for, within its stall limit, long past the advert's limit.
    qint64 advertAnswered = -1;
    server.arrived = [&](const QString& path) {
        QPointer<QTcpSocket> socket = server.latest;
        if (path == kAdvertPath) {
            clock.advance(300);
            advertAnswered = clock.nowMs();
            if (socket)
                shelltest::reply(socket, "200 OK", advert);
        } else if (path == file) {
            clock.advance(800);
            if (socket)
                shelltest::reply(socket, "200 OK", picture("new 1"));
        }
    };

    app.open();
    server.arrived = {};

    EXPECT_EQ(advertAnswered, 300);
    EXPECT_EQ(readFile(app.file("ksdata/170100.mxy")), advert);
    EXPECT_EQ(readFile(app.file("tx/l30001.mxy")), picture("new 1"));
    ASSERT_EQ(app.boxes().shown.size(), 2u);
    EXPECT_EQ(app.boxes().shown[1].text, updatedText(1, 1));
    EXPECT_TRUE(app.reports.filter(QStringLiteral("170100")).isEmpty())
        << lines(app.reports).toStdString();
}

TEST(UpdWindow, ClosingTheWindowDuringTheCheckEndsTheRun)
{
    QTemporaryDir dir;
    // The wait keeps the window live: its close button is pressed when the check's request has
    // arrived, before the reply is sent, whatever the time either takes.
    QTcpServer server;
    QStringList targets;
    std::function<void()> whileTheCheckWaits;
    shelltest::serveRequests(server, [&](QTcpSocket* socket, const QByteArray& target) {
        targets << QString::fromLatin1(target);
        if (target.endsWith("/288895.txt") && whileTheCheckWaits)
            whileTheCheckWaits();
        shelltest::reply(socket, "200 OK", "201601011200\r\n");
    });
    ASSERT_TRUE(server.isListening());
    UpdaterApp app(dir.path(), QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    FrmUpdata& f = app.sys->form<FrmUpdata>();
    f.show();
    whileTheCheckWaits = [&] { app.driver->click(f.ui().Command1.control()); };

    app.driver->advance(100);

    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(app.boxes().shown.empty());
    EXPECT_EQ(targets.size(), 2) << "the window was not loaded again";
    EXPECT_FALSE(app.sys->ended());
}

TEST(UpdWindow, ManualUpgradeOpensTheDownloadPageAndEndsWhenConfirmed)
{
    for (const int answer : { 1, 0 }) {
        SCOPED_TRACE(answer);
        QTemporaryDir dir;
        UpdaterApp app(dir.path(), QString());
        app.sys->state.ProductInfo[13] = QStringLiteral("http://example.org/down");
        FrmUpdata& f = app.open();
        QString prompt;
        app.driver->answerModal([&](plat::Form&) {
            auto& box = app.sys->form<widgets::FrmMTMSGBOX>();
            prompt = box.ui().LblPrompt.caption();
            app.driver->click(box.ui().LblClick[answer].control());
        });

        f.ui().Command2.Click();

        EXPECT_EQ(lines(app.shell().opened), "http://example.org/down");
        EXPECT_EQ(prompt,
            QStringLiteral("\r\n\r\n注意：\r\n要升级题库，请在打开的网页http://example.org/down中，"
                           "找到【图像处理模块】进行下载，下载完成后直接安装就是新版本（无需卸载旧"
                           "版）。\r\n\r\n确定要升级吗？"));
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(app.sys->ended(), answer == 1);
    }
}

// Rendering ---------------------------------------------------------------------------------------

TEST(UpdWindow, Rendering)
{
    QTemporaryDir dir;
    UpdaterApp app(dir.path(), QString()); // no server: the check fails at once
    QImage back = skinPicture(370, 250, QColor(235, 240, 248));
    QPainter(&back).fillRect(0, 0, 370, 36, QColor(30, 90, 170));
    const auto skin = [&](const char* name, const QImage& img) {
        ASSERT_TRUE(img.save(app.sys->skinFile(name), "BMP"));
    };
    skin("l20069", back);
    skin("l20067", skinPicture(24, 24, QColor(240, 180, 30), "K"));
    skin("l62011", skinPicture(32, 32, QColor(30, 90, 170), "K"));
    skin("l20001", buttonStrip(90, 30, QStringLiteral("关闭")));
    skin("l20075", buttonStrip(140, 30, QStringLiteral("手动升级")));
    skin("l20076", buttonStrip(140, 30, QStringLiteral("取消")));

    FrmUpdata& f = app.open();
    const QImage img = testsupport::HeadlessDriver::render(f).convertToFormat(QImage::Format_RGB32);
    img.save(testsupport::outputDir() + "/updater.png", "PNG");

    EXPECT_EQ(lines(app.reports), QString()) << "every skin picture loads";
    ASSERT_EQ(img.size(), QSize(370, 250));
    EXPECT_EQ(f.caption(), QStringLiteral("全国专业技术人员计算机应用能力考试练习系统"));
    EXPECT_EQ(f.ui().Label4.caption(), QStringLiteral("新版本检测——图像处理"));
    // The close button's normal frame at (3480, 2880) twips, 90 by 30 pixels; the hidden
    // buttons leave the background.
    EXPECT_EQ(QColor(img.pixel(232 + 5, 192 + 5)), QColor(40, 110, 190));
    EXPECT_EQ(QColor(img.pixel(28 + 5, 192 + 5)), QColor(235, 240, 248));
    // Red text of Label2 at (360, 1920) twips.
    int red = 0;
    for (int y = 128; y < 150; ++y)
        for (int x = 24; x < 300; ++x)
            red += QColor(img.pixel(x, y)) == QColor(255, 0, 0);
    EXPECT_GT(red, 50);
}

} // namespace
