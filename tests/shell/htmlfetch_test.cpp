#include "shell/htmlfetch.h"

#include "loopbackserver.h"
#include "platform/services.h"
#include "platform/text.h"
#include "printers.h"
#include "support/virtualclock.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using shelltest::LoopbackServer;

class GetHtmlStrTest : public ::testing::Test {
protected:
    GetHtmlStrTest()
    {
        state.errorSink = [this](QString tag, int, QString, QString) { reports << tag; };
        services.http->timeLimitClock = &limits;
    }

    QString fetch(const QString& url, int timeoutMs)
    {
        return shell::getHtmlStr(state, *services.http, url, timeoutMs);
    }

    // The fetches' limits pass only when a test moves this clock on, never because the machine
    // is slow.
    testsupport::VirtualClock limits {};
    QTemporaryDir dir {};
    plat::Services services { plat::makeRealServices(
        dir.path() + QStringLiteral("/settings.ini")) };
    core::AppState state {};
    QStringList reports {};
};

TEST_F(GetHtmlStrTest, RepliesBecomeTextAndFailuresBecomeEmpty)
{
    struct Case {
        const char* name;
        LoopbackServer::Mode mode;
        QByteArray body;
        QString expected;
        bool reported;
    };
    using Mode = LoopbackServer::Mode;
    const Case cases[] = {
        { "spaces trimmed, line end kept", Mode::Answer, "  201501011200\r\n", "201501011200\r\n",
            false },
        { "tabs kept", Mode::Answer, "\tx\t ", "\tx\t", false },
        { "only spaces", Mode::Answer, "     ", "", false },
        { "empty body", Mode::Answer, "", "", false },
        { "GBK body", Mode::Answer, plat::encodeGbk(QStringLiteral("题库 更新")),
            QStringLiteral("题库 更新"), false },
        { "late but within the limit", Mode::Late, "20", "20", false },
        { "error page", Mode::NotFound, "error: no such file", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        LoopbackServer server(c.mode, c.body, 300);
        ASSERT_TRUE(server.listening());
        EXPECT_EQ(fetch(server.baseUrl() + "/up/list.txt?v=1", 2000), c.expected);
        EXPECT_EQ(server.targets, QStringList { "/up/list.txt?v=1" });
        EXPECT_EQ(reports, c.reported ? QStringList { "getHtmlStr" } : QStringList {});
    }
}

TEST_F(GetHtmlStrTest, RefusedConnectionIsReportedAndEmpty)
{
    QString url;
    {
        LoopbackServer closed(LoopbackServer::Mode::Answer);
        url = closed.baseUrl() + "/x";
    }
    EXPECT_EQ(fetch(url, 2000), QString());
    EXPECT_EQ(reports, QStringList { "getHtmlStr" });
}

// The whole limit is waited, on the fetch's clock, and no more: one millisecond short of it the
// fetch still waits, keeping events flowing (the server's own and a queued call run meanwhile).
// The run log says the limit passed (the update check's once left no trace), though nothing is
// reported.
TEST_F(GetHtmlStrTest, SilentServerGivesTheTimeoutTextAtItsLimit)
{
    state.LogPath = dir.path() + QStringLiteral("/20240305093000.txt");
    state.localNow = [this] { return limits.localNow(); };
    LoopbackServer server(LoopbackServer::Mode::Never);
    QObject duringTheWait; // what is still queued when the wait ends goes with it
    bool limitDueAtItsEnd = false;
    server.arrived = [&](QTcpSocket* socket) {
        limitDueAtItsEnd = testsupport::holdToTheLimit(
            limits, 300, duringTheWait, [socket = QPointer<QTcpSocket>(socket)] {
                if (socket)
                    shelltest::reply(socket, "200 OK", "no limit");
            });
    };

    const QString result = fetch(server.baseUrl() + "/list.txt", 300);

    EXPECT_EQ(result, QStringLiteral("error-timeout，网络状况不好，请重试！"));
    EXPECT_TRUE(result.startsWith(QStringLiteral("error")));
    EXPECT_TRUE(limitDueAtItsEnd) << "a millisecond short of the limit, it is still to pass";
    EXPECT_EQ(limits.nowMs(), 300);
    EXPECT_EQ(server.targets.size(), 1);
    EXPECT_TRUE(reports.isEmpty()) << "a time-out is a result, not a failure";
    QFile log(state.LogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "nothing in the run log";
    const QString logged = plat::decodeGbk(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("2024-03-05 09:30:00\r\ngetHtmlStr: ")))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("Time limit of 300 ms reached: ") + server.baseUrl()
        + QStringLiteral("/list.txt")))
        << logged.toStdString();
}

} // namespace
