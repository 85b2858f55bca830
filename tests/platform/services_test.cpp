#include "platform/paths.h"
#include "platform/services.h"
#include "support/fakeservices.h"
#include "support/pacedwriter.h"
#include "support/virtualclock.h"

#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat;
using namespace testsupport;

namespace {

// A loopback HTTP server run by the test's own event loop, which the client's wait keeps going:
//   /ok      200 with a body
//   /slow    200, but only once 1.5 s have passed on the test's virtual clock
//   /never   reads the request and never answers
//   /missing 404 with a body
//   /cut     200, but the connection closes after 19 bytes of the 100 its length promises
//   /half    200, a body of 512 KiB with its length
// and the ways a whole file's reply may state its end, or not, with the body of /ok:
//   /chunked  in chunks, ending with the last piece
//   /empty    a length of 0 and nothing
//   /nonhex   chunked, its chunk size not hexadecimal (Qt's client read it as the last piece)
//   /nolength no length and no chunks: the body stops when the connection closes
// and whatever reply bytes a test puts in `raw` for a path, on a connection that closes after.
// Given a TLS configuration it serves https instead.
class LoopbackServer {
public:
    static constexpr const char* okBody = "fresh content\r\nline two";
    static constexpr qint64 halfBytes = 512 * 1024;

    explicit LoopbackServer(
        testsupport::VirtualClock& time, std::optional<QSslConfiguration> tls = std::nullopt)
        : time(time)
        , server(tls ? std::make_unique<QSslServer>() : std::make_unique<QTcpServer>())
    {
        if (tls)
            static_cast<QSslServer&>(*server).setSslConfiguration(*tls);
        // A TLS connection is pending once its handshake is over.
        QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                // Each piece a test writes goes out as it is written, however small.
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(
                    socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
        server->listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return server->isListening(); }
    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(qobject_cast<QSslServer*>(server.get()) ? "https" : "http")
                        .arg(server->serverPort())
                        .arg(QLatin1String(path)));
    }

    static void answer(QTcpSocket* socket, const char* status, const QByteArray& body)
    {
        socket->write(QByteArray("HTTP/1.1 ") + status
            + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    // Told of each request as it arrives, before it is answered.
    std::function<void(const QByteArray& path, QTcpSocket* socket)> arrived {};
    QHash<QByteArray, QByteArray> raw {}; // a whole reply by path
    QByteArrayList requested {}; // every request's path, in arrival order

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        pending.remove(socket);
        requested << path;
        if (arrived)
            arrived(path, socket);
        if (raw.contains(path)) {
            socket->write(raw.value(path));
            socket->disconnectFromHost();
            return;
        }
        const QByteArray ok(okBody);
        const auto chunk = [](const QByteArray& bytes) {
            return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
        };
        if (path == "/ok") {
            answer(socket, "200 OK", okBody);
        } else if (path == "/missing") {
            answer(socket, "404 Not Found", "no such page");
        } else if (path == "/cut") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly the first part");
            socket->disconnectFromHost();
        } else if (path == "/slow") {
            QPointer<QTcpSocket> later(socket);
            late.push_back(time.createTimer([later] {
                if (later)
                    answer(later, "200 OK", "too late");
            }));
            late.back()->start(1500);
        } else if (path == "/half") {
            answer(socket, "200 OK", QByteArray(halfBytes, 'h'));
        } else if (path == "/chunked") {
            close(socket,
                "Transfer-Encoding: chunked\r\n\r\n" + chunk(ok.left(5)) + chunk(ok.mid(5))
                    + "0\r\n\r\n");
        } else if (path == "/empty") {
            close(socket, "Content-Length: 0\r\n\r\n");
        } else if (path == "/nonhex") {
            close(socket, "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + chunk(ok) + "0\r\n\r\n");
        } else if (path == "/nolength") {
            close(socket, "\r\n" + ok);
        }
    }

    // A 200 reply of `rest` (the headers after the first and the body) on a connection that
    // closes after it.
    static void close(QTcpSocket* socket, const QByteArray& rest)
    {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n" + rest);
        socket->disconnectFromHost();
    }

    testsupport::VirtualClock& time;
    std::vector<std::unique_ptr<plat::TimerBackend>> late {}; // the answers /slow waits to give
    std::unique_ptr<QTcpServer> server;
    QHash<QTcpSocket*, QByteArray> pending {};
};

// A server with a body far past every limit a test sets, run on a thread of its own as a real
// server would be, so the client's wait is the only thing that reads it:
//   /endless 200 without a length, sending while the client reads, up to bodyBytes
//   /chunks  200 in chunks, sending while the client reads, up to bodyBytes, with no last chunk
//   /huge    200 promising a gigabyte, sending while the client reads, up to bodyBytes
//   /headline 200, then one header line that goes on for bodyBytes
//   /headlines 200, then header lines of a few bytes each, for bodyBytes
class EndlessBodyServer {
public:
    explicit EndlessBodyServer(qint64 bodyBytes)
        : bodyBytes(bodyBytes)
    {
        server.moveToThread(&thread);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                QObject::connect(
                    socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
        thread.start();
        QMetaObject::invokeMethod(
            &server, [this] { server.listen(QHostAddress::LocalHost, 0); },
            Qt::BlockingQueuedConnection);
    }
    ~EndlessBodyServer()
    {
        QMetaObject::invokeMethod(
            &server, [this] { server.close(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QLatin1String(path)));
    }
    quint16 port() const
    {
        quint16 p = 0;
        QMetaObject::invokeMethod(
            &server, [this, &p] { p = server.serverPort(); }, Qt::BlockingQueuedConnection);
        return p;
    }

    const qint64 bodyBytes;
    std::atomic<qint64> sent { 0 }; // body bytes handed to the sockets
    std::atomic<bool> closed { false }; // a connection has ended

private:
    void serve(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        if (!request.contains("\r\n\r\n") || socket->property("serving").toBool())
            return;
        socket->setProperty("serving", true);
        const QByteArray path = request.split(' ').value(1);
        QByteArray piece(64 * 1024, 'x');
        if (path == "/huge") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n");
        } else if (path == "/headline") {
            socket->write("HTTP/1.1 200 OK\r\nX-Flood: ");
        } else if (path == "/headlines") {
            socket->write("HTTP/1.1 200 OK\r\n");
            piece = QByteArray("X-Flood: x\r\n").repeated(5000);
        } else if (path == "/chunks") {
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        } else {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        }
        // More whenever the last piece has gone out, so only a client that reads gets more.
        auto left = std::make_shared<qint64>(bodyBytes);
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, left, piece] {
            if (socket->bytesToWrite() != 0 || socket->state() != QAbstractSocket::ConnectedState)
                return;
            if (*left <= 0) {
                socket->disconnectFromHost();
                return;
            }
            const qint64 n = socket->write(piece);
            *left -= n;
            sent += n;
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            closed = true;
            socket->deleteLater();
        });
    }

    QThread thread {};
    mutable QTcpServer server {};
};

// A certificate authority of the test's own, made with the openssl program, and the
// certificates it signs for a loopback server. The client trusts it alone
// (Http::trustedCertificates).
class TestAuthority {
public:
    TestAuthority()
    {
        made = dir.isValid()
            && openssl({ "req", "-x509", "-newkey", "ec", "-pkeyopt",
                "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                "/CN=Test authority", "-keyout", authorityKey(), "-out", certificates() });
    }

    QString certificates() const { return dir.filePath(QStringLiteral("authority.pem")); }
    // A server's TLS configuration, its certificate signed for `names` ("IP:127.0.0.1",
    // "DNS:update.invalid"); nothing when openssl failed (`error` says why).
    std::optional<QSslConfiguration> serverFor(const QString& names)
    {
        const QString at = dir.filePath(QString::number(++serial));
        testsupport::writeFile(at + ".cnf", "subjectAltName=" + names.toLatin1() + "\n");
        if (!openssl({ "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-subj", "/CN=loopback", "-keyout", at + ".key", "-out", at + ".csr" })
            || !openssl({ "x509", "-req", "-in", at + ".csr", "-CA", certificates(), "-CAkey",
                authorityKey(), "-set_serial", QString::number(serial), "-days", "1", "-extfile",
                at + ".cnf", "-out", at + ".pem" }))
            return std::nullopt;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(testsupport::readFile(at + ".pem")));
        tls.setPrivateKey(QSslKey(testsupport::readFile(at + ".key"), QSsl::Ec));
        return tls;
    }

    bool made = false;
    QByteArray error {};

private:
    QString authorityKey() const { return dir.filePath(QStringLiteral("authority.key")); }
    bool openssl(const QStringList& arguments)
    {
        QProcess run;
        run.start(QStringLiteral("openssl"), arguments);
        if (run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit
            && run.exitCode() == 0)
            return true;
        error = "openssl (Debian package openssl): " + run.readAllStandardError();
        return false;
    }

    QTemporaryDir dir {};
    int serial = 1;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listening());
        ASSERT_TRUE(dir.isValid());
        http.timeLimitClock = &virtualTime;
    }

    // The clock of the server's late answers and of the time limits: a limit passes when a test
    // moves it on, never because the machine is slow.
    testsupport::VirtualClock virtualTime {};
    LoopbackServer server { virtualTime };
    Services services = makeRealServices(QString());
    Http& http = *services.http;
    QTemporaryDir dir {};
};

TEST_F(HttpTest, GetReturnsTheBodyOfASuccessfulReply)
{
    Result<HttpReply> reply = http.get(server.url("/ok"), 5000);
    ASSERT_TRUE(reply.ok()) << reply.error().description.toStdString();
    EXPECT_EQ(reply.value().status, 200);
    EXPECT_EQ(reply.value().body, QByteArray(LoopbackServer::okBody));
}

TEST_F(HttpTest, ErrorStatusAndUnreachableServerAreFailures)
{
    Result<HttpReply> missing = http.get(server.url("/missing"), 5000);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().number, err::Network);
    EXPECT_TRUE(missing.error().description.contains(QLatin1String("404")));

    // A port nobody listens on: take one from a server and close it again.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    Result<HttpReply> refused
        = http.get(QUrl(QStringLiteral("http://127.0.0.1:%1/ok").arg(port)), 5000);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().number, err::Network);

    // Only HTTP goes over this interface; a local file address must not be read through it.
    Result<HttpReply> file
        = http.get(QUrl::fromLocalFile(QDir::rootPath() + QStringLiteral("etc/hostname")), 5000);
    EXPECT_FALSE(file.ok());
}

// The limit runs on the service's clock, here a virtual one that the server moves on once the
// request has arrived: one millisecond short of the limit the request still waits, at the limit
// it ends. The wait keeps events flowing: the server's and a queued call's run during it.
TEST_F(HttpTest, TimeLimitAbortsOnItsClockWhileEventsKeepFlowing)
{
    for (const char* path : { "/slow", "/never" }) {
        SCOPED_TRACE(path);
        QObject duringThisWait; // what is still queued when the wait ends goes with it
        const qint64 start = virtualTime.nowMs();
        bool limitDueAtItsEnd = false;
        server.arrived = [&](const QByteArray&, QTcpSocket* socket) {
            limitDueAtItsEnd = testsupport::holdToTheLimit(
                virtualTime, 300, duringThisWait, [socket = QPointer<QTcpSocket>(socket)] {
                    if (socket)
                        LoopbackServer::answer(socket, "200 OK", "no limit");
                });
        };
        Result<HttpReply> reply = http.get(server.url(path), 300);
        ASSERT_FALSE(reply.ok()) << reply.value().body.toStdString();
        EXPECT_EQ(reply.error().number, err::Timeout);
        EXPECT_TRUE(limitDueAtItsEnd) << "a millisecond short of the limit, it is still to pass";
        EXPECT_EQ(virtualTime.nowMs() - start, 300);
        server.arrived = {};
    }
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyAfterACompleteReply)
{
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    const QByteArray old("old content that must survive");
    const struct {
        const char* path;
        int error;
    } failures[] = {
        { "/missing", err::Network },
        { "/cut", err::Network },
        { "/never", err::Timeout },
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        QObject duringThisWait; // what is still queued when the wait ends goes with it
        // The request that is never answered waits to its limit; should it wait on, it is
        // answered whole.
        server.arrived = [&](const QByteArray& path, QTcpSocket* socket) {
            if (path == "/never")
                testsupport::holdToTheLimit(
                    virtualTime, 300, duringThisWait, [socket = QPointer<QTcpSocket>(socket)] {
                        if (socket)
                            LoopbackServer::answer(socket, "200 OK", "no limit");
                    });
        };
        testsupport::writeFile(target, old);
        Status status = http.download(server.url(f.path), target, 300);
        server.arrived = {};
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().number, f.error);
        EXPECT_EQ(testsupport::readFile(target), old);
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "update.mxy" });
    }

    ASSERT_TRUE(http.download(server.url("/ok"), target, 5000).ok());
    EXPECT_EQ(testsupport::readFile(target), QByteArray(LoopbackServer::okBody));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "update.mxy" });

    Status noFolder = http.download(
        server.url("/ok"), dir.filePath(QStringLiteral("no/such/folder/f.mxy")), 5000);
    EXPECT_FALSE(noFolder.ok());
}

// A reply cut short once passed as complete where Qt did not notice the short body: the bytes
// are counted against the announced length, so such a body is never the file.
TEST_F(HttpTest, ABodyShorterThanItsAnnouncedLengthIsAFailure)
{
    Result<HttpReply> reply = http.get(server.url("/cut"), 5000);
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error().number, err::Network);
    EXPECT_TRUE(reply.error().description.contains(QLatin1String("19 of the 100 bytes")))
        << reply.error().description.toStdString();

    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    testsupport::writeFile(target, "old");
    HttpOutcome replied;
    const Status status = http.download(server.url("/cut"), target, 5000, {}, &replied);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().number, err::Network);
    EXPECT_TRUE(replied.replied()) << "the server answered; its body was refused";
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "update.mxy" });
}

// A file is taken only from a reply that says where it ends: its length, or the last piece of a
// chunked body. Once an empty reply, a chunk size Qt reads as the end (leaving nothing) and a
// body that merely stopped when the connection closed each replaced a bank file with nothing or
// with half of it. The old file stays, and the caller learns that the server did answer.
TEST_F(HttpTest, ADownloadIsTakenOnlyFromAReplyThatStatesItsEnd)
{
    const struct {
        const char* path;
        bool taken;
    } cases[] = {
        { "/ok", true },
        { "/chunked", true },
        { "/empty", false },
        { "/nonhex", false },
        { "/nolength", false },
    };
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::writeFile(target, "old");
        HttpOutcome replied;
        const Status status = http.download(server.url(c.path), target, 5000, {}, &replied);
        EXPECT_TRUE(replied.replied());
        EXPECT_EQ(status.ok(), c.taken) << (status ? "" : status.error().description.toStdString());
        EXPECT_EQ(testsupport::readFile(target),
            c.taken ? QByteArray(LoopbackServer::okBody) : QByteArray("old"));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "update.mxy" });
    }
}

// A GET keeps to its own limit, a download to its own: a body between the two is refused by the
// one and taken by the other.
TEST_F(HttpTest, AGetAndADownloadEachKeepToTheirOwnLimit)
{
    http.maxReplyBytes = LoopbackServer::halfBytes / 2;
    http.maxDownloadBytes = LoopbackServer::halfBytes * 2;
    const Result<HttpReply> reply = http.get(server.url("/half"), 5000);
    ASSERT_FALSE(reply.ok()) << "a GET took a body past its limit";
    EXPECT_TRUE(reply.error().description.contains(QLatin1String("longer than")));

    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    const Status status = http.download(server.url("/half"), target, 5000);
    ASSERT_TRUE(status.ok()) << status.error().description.toStdString();
    EXPECT_EQ(testsupport::readFile(target), QByteArray(LoopbackServer::halfBytes, 'h'));
}

// A complete reply replaces the file only within the size its kind allows and when the check
// takes its bytes; otherwise the old file stays and the caller learns that the server did answer.
TEST_F(HttpTest, ADownloadReplacesTheFileOnlyWhenItsCheckTakesIt)
{
    const QByteArray body(LoopbackServer::okBody);
    QByteArray seen;
    const auto refuse = [&seen](const QByteArray& b) {
        seen = b;
        return Status::failure(err::TypeMismatch, QStringLiteral("not a record"));
    };
    const auto take = [&seen](const QByteArray& b) {
        seen = b;
        return Status();
    };
    const struct {
        const char* name;
        const char* path;
        DownloadCheck check;
        std::optional<int> error; // nullopt: replaced
        bool replied;
    } cases[] = {
        { "one byte past its kind's size", "/ok", { body.size() - 1, {} }, err::Network, true },
        { "at its kind's size", "/ok", { body.size(), {} }, std::nullopt, true },
        { "refused by the check", "/ok", { kMaxDownloadBytes, refuse }, err::TypeMismatch, true },
        { "taken by the check", "/ok", { kMaxDownloadBytes, take }, std::nullopt, true },
        { "no reply to check", "/missing", { kMaxDownloadBytes, take }, err::Network, false },
    };
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(target, "old");
        seen.clear();
        HttpOutcome replied;
        const Status status = http.download(server.url(c.path), target, 5000, c.check, &replied);
        EXPECT_EQ(replied.replied(), c.replied);
        if (c.error) {
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error().number, *c.error);
            EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
        } else {
            ASSERT_TRUE(status.ok()) << status.error().description.toStdString();
            EXPECT_EQ(testsupport::readFile(target), body);
        }
        if (c.check.accept && c.replied) {
            EXPECT_EQ(seen, body) << "the check saw the whole body";
        }
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "update.mxy" });
    }
}

// A download replaces a plain file at its name and nothing else: a link keeps its target's
// bytes and stays a link, a pipe or a folder stays as it is, and nothing is left beside them.
TEST_F(HttpTest, ADownloadNeverWritesThroughALinkNorReplacesWhatIsNotAFile)
{
    using testsupport::Planted;
    const struct {
        const char* name;
        std::optional<Planted> entry; // nullopt: a plain file
    } cases[] = {
        { "a link to a file elsewhere", Planted::Link },
        { "a pipe", Planted::Pipe },
        { "a folder", Planted::Folder },
        { "a plain file", std::nullopt },
    };
    const QByteArray elsewhere = "the target's own bytes";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const QString name = tmp.filePath(QStringLiteral("170100.mxy"));
        const QString target = tmp.filePath(QStringLiteral("elsewhere.txt"));
        testsupport::PlantedPipes pipes;
        testsupport::writeFile(c.entry ? target : name, c.entry ? elsewhere : "old");
        if (c.entry) {
            ASSERT_TRUE(testsupport::plantAt(name, *c.entry, pipes, target));
        }
        clearPathCache();
        const Status status = http.download(server.url("/ok"), name, 5000);
        EXPECT_FALSE(pipes.fired());
        const QFileInfo after(name);
        if (!c.entry) {
            ASSERT_TRUE(status.ok()) << status.error().description.toStdString();
            EXPECT_EQ(testsupport::readFile(name), QByteArray(LoopbackServer::okBody));
            continue;
        }
        EXPECT_EQ(testsupport::readFile(target), elsewhere);
        switch (*c.entry) {
        case Planted::Link:
            ASSERT_FALSE(status.ok());
            EXPECT_TRUE(status.error().description.contains(QLatin1String("link")))
                << status.error().description.toStdString();
            EXPECT_TRUE(after.isSymLink());
            break;
        case Planted::Pipe:
            ASSERT_FALSE(status.ok());
            EXPECT_FALSE(after.isFile());
            EXPECT_TRUE(after.exists());
            break;
        case Planted::Folder:
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(testsupport::readFile(name + QStringLiteral("/inside")), "inside");
            break;
        }
        EXPECT_EQ(
            QDir(tmp.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .size(),
            2)
            << "nothing left beside it and the file elsewhere";
    }
}

// A server answering with a body without end must not fill the memory or the disk: a list fetch
// and a download refuse it once it passes their limit, and a report's reply, which nobody
// reads, is dropped as it comes.
TEST_F(HttpTest, BodiesPastTheLimitAreRefusedNeverKept)
{
    EndlessBodyServer endless(qint64(32) << 20);
    http.maxReplyBytes = 256 * 1024;
    http.maxDownloadBytes = 1024 * 1024;
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    // Without a length, with one past the limit, and in chunks that pass it (libcurl holds only a
    // stated length to the limit: the chunks are counted as they come).
    for (const char* path : { "/endless", "/huge", "/chunks" }) {
        SCOPED_TRACE(path);
        Result<HttpReply> reply = http.get(endless.url(path), 60000);
        ASSERT_FALSE(reply.ok());
        EXPECT_EQ(reply.error().number, err::Network);
        EXPECT_TRUE(reply.error().description.contains(QLatin1String("longer than")));

        testsupport::writeFile(target, "old");
        Status status = http.download(endless.url(path), target, 60000);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().number, err::Network);
        EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "update.mxy" });
    }
    // A body within the limits still arrives whole.
    http.maxReplyBytes = http.maxDownloadBytes = qint64(qstrlen(LoopbackServer::okBody));
    EXPECT_TRUE(http.get(server.url("/ok"), 5000).ok());
    EXPECT_TRUE(http.download(server.url("/ok"), target, 5000).ok());
}

// The size limit holds to the byte however the body is cut into pieces: each piece is counted
// before it is taken, so a body a byte past the limit is refused even when that byte comes on
// its own, and one exactly at the limit is taken. Beside chunks a length holds the body to
// nothing: neither one within the limit lets more in, nor one past it keeps a body out.
TEST_F(HttpTest, ABodyInPiecesIsHeldToTheSizeLimitToTheByte)
{
    const QByteArray ok(LoopbackServer::okBody);
    const auto chunk = [](const QByteArray& bytes) {
        return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
    };
    const auto chunked = [](const QByteArray& fields, const QByteArray& chunks) {
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + fields + "\r\n" + chunks
            + "0\r\n\r\n";
    };
    http.maxReplyBytes = http.maxDownloadBytes = ok.size();
    const struct {
        const char* name;
        QByteArray reply;
        bool taken;
    } cases[] = {
        { "at the limit, its last byte a piece of its own",
            chunked("", chunk(ok.chopped(1)) + chunk(ok.right(1))), true },
        { "a byte past it, in a piece of its own", chunked("", chunk(ok) + chunk("x")), false },
        { "a byte past it, in the piece that reaches it",
            chunked("", chunk(ok.left(10)) + chunk(ok.mid(10) + "x")), false },
        { "a byte past it beside a length within it",
            chunked("Content-Length: 5\r\n", chunk(ok) + chunk("x")), false },
        { "at the limit beside a length past it", chunked("Content-Length: 1000\r\n", chunk(ok)),
            true },
    };
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.raw["/case"] = c.reply;
        const Result<HttpReply> got = http.get(server.url("/case"), 5000);
        ASSERT_EQ(got.ok(), c.taken) << (got ? "" : got.error().description.toStdString());
        if (got.ok()) {
            EXPECT_EQ(got.value().body, ok);
        } else {
            EXPECT_TRUE(got.error().description.contains(QLatin1String("longer than 23 bytes")))
                << got.error().description.toStdString();
        }

        testsupport::writeFile(target, "old");
        HttpOutcome outcome;
        const Status status = http.download(server.url("/case"), target, 5000, {}, &outcome);
        EXPECT_EQ(status.ok(), c.taken);
        EXPECT_EQ(outcome.fault, c.taken ? HttpOutcome::Fault::None : HttpOutcome::Fault::TooLarge);
        EXPECT_EQ(testsupport::readFile(target), c.taken ? ok : QByteArray("old"));
    }
}

// What a reply must be to be read at all. Qt's client took a chunk size that was not hexadecimal
// after a good chunk for the body's end, and a question list was installed with half of its
// lines; a body coded as gzip (in any of its coding fields) or two lengths each leave it open
// which bytes are the file. Each is refused by a GET (an advert is fetched so) and by a download,
// which keeps the old file and tells that the server answered. The sound forms beside them are
// read as they always were; what comes after a body's stated end is no part of it and not read.
TEST_F(HttpTest, OnlyABodyThatEndsExactlyWhereItsReplySaysIsRead)
{
    const QByteArray ok(LoopbackServer::okBody);
    const auto chunk = [](const QByteArray& bytes) {
        return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
    };
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray length = "Content-Length: " + QByteArray::number(ok.size()) + "\r\n";
    const auto reply = [](const QByteArray& fields, const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\n" + fields + "\r\n" + body;
    };
    const auto fields = [](int lines, int bytesEach) {
        return QByteArray("X-Field: " + QByteArray(bytesEach - 11, 'f') + "\r\n").repeated(lines);
    };
    const struct {
        const char* name;
        QByteArray reply;
        bool taken;
    } cases[] = {
        { "chunks with an extension and a trailer",
            chunked + "5;note=1\r\n" + ok.left(5) + "\r\n" + chunk(ok.mid(5))
                + "0\r\nX-Sum: 1\r\n\r\n",
            true },
        { "a chunk size that is not hexadecimal after a good chunk",
            chunked + chunk(ok.left(5)) + "zz\r\n" + chunk(ok.mid(5)) + "0\r\n\r\n", false },
        { "a chunk size written as 0x12",
            chunked + chunk(ok.left(5)) + "0x12\r\n" + ok.mid(5) + "\r\n0\r\n\r\n", false },
        { "chunk data without its CR LF",
            chunked + "5\r\n" + ok.left(5) + chunk(ok.mid(5)) + "0\r\n\r\n", false },
        { "no last chunk", chunked + chunk(ok), false },
        { "the last chunk without the empty line after it", chunked + chunk(ok) + "0\r\n", false },
        { "bytes after the last chunk", chunked + chunk(ok) + "0\r\n\r\nmore", true },
        // HTTP has the chunks decide where a body ends, whatever length stands beside them.
        { "chunks beside a shorter length",
            reply("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", chunk(ok) + "0\r\n\r\n"),
            true },
        { "chunks beside a longer length, stated first",
            reply("Content-Length: 100\r\nTransfer-Encoding: chunked\r\n", chunk(ok) + "0\r\n\r\n"),
            true },
        { "chunks beside lengths that are not one number",
            reply("Transfer-Encoding: chunked\r\nContent-Length: 5, 23x\r\n",
                chunk(ok) + "0\r\n\r\n"),
            true },
        { "chunks without the last one beside a length they reach",
            reply("Transfer-Encoding: chunked\r\n" + length, chunk(ok)), false },
        { "its length stated twice alike", reply(length + length, ok), true },
        { "two lengths in two fields", reply(length + "Content-Length: 5\r\n", ok), false },
        { "two lengths in one field", reply("Content-Length: 5, 23\r\n", ok), false },
        { "a length that is not a number", reply("Content-Length: 23x\r\n", ok), false },
        { "bytes past its length", reply(length, ok + "more"), true },
        { "coded as gzip", reply(length + "Content-Encoding: gzip\r\n", ok), false },
        { "coded as gzip, then as identity in a second field",
            reply(length + "Content-Encoding: gzip\r\nContent-Encoding: identity\r\n", ok), false },
        { "coded as identity, then as gzip in a second field",
            reply(length + "Content-Encoding: identity\r\nContent-Encoding: gzip\r\n", ok), false },
        { "coded as identity, then as gzip in the same field",
            reply(length + "Content-Encoding: identity, gzip\r\n", ok), false },
        { "coded as identity", reply(length + "Content-Encoding: identity\r\n", ok), true },
        { "a transfer coding besides chunks",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" + chunk(ok) + "0\r\n\r\n",
            false },
        { "a field folded onto the next line", reply(length + "X-A: 1\r\n 2\r\n", ok), false },
        { "an interim reply before it", "HTTP/1.1 100 Continue\r\n\r\n" + reply(length, ok), true },
        { "HTTP/1.0", "HTTP/1.0 200 OK\r\n" + length + "\r\n" + ok, true },
        { "a head of 100 lines of 600 bytes", reply(length + fields(100, 600), ok), true },
        { "a head of 20 lines of 4,000 bytes", reply(length + fields(20, 4000), ok), false },
        { "a head of 140 short lines", reply(length + fields(140, 16), ok), false },
    };
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.raw["/case"] = c.reply;
        const Result<HttpReply> got = http.get(server.url("/case"), 5000);
        EXPECT_EQ(got.ok(), c.taken)
            << (got ? got.value().body : got.error().description.toUtf8()).toStdString();
        if (got.ok()) {
            EXPECT_EQ(got.value().body, ok);
        } else {
            EXPECT_EQ(got.error().number, err::Network);
        }

        testsupport::writeFile(target, "old");
        HttpOutcome replied;
        const Status status = http.download(server.url("/case"), target, 5000, {}, &replied);
        EXPECT_EQ(status.ok(), c.taken) << (status ? "" : status.error().description.toStdString());
        EXPECT_TRUE(replied.replied());
        EXPECT_EQ(testsupport::readFile(target), c.taken ? ok : QByteArray("old"));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "update.mxy" });
    }
}

// A redirect is followed on the same server (scheme, host and port), ten of them in a row at
// most, as with Qt's same-origin policy: an update list must not come from a server the program
// was not given, and a loop must end. A refused redirect is not an answer: the server is not
// said to have replied, and nothing is asked of another server.
TEST_F(HttpTest, RedirectsAreFollowedOnTheSameServerTenTimesAtMost)
{
    testsupport::VirtualClock otherTime;
    LoopbackServer other(otherTime);
    ASSERT_TRUE(other.listening());
    const auto redirect = [](const QByteArray& status, const QByteArray& location) {
        return "HTTP/1.1 " + status + "\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
    };
    // /hop/N leads to /hop/N-1 in N redirects, the last to a whole address.
    for (int hop = 2; hop <= 11; ++hop)
        server.raw["/hop/" + QByteArray::number(hop)]
            = redirect("302 Found", "/hop/" + QByteArray::number(hop - 1));
    server.raw["/hop/1"] = redirect("301 Moved Permanently", server.url("/hop/0").toEncoded());
    server.raw["/hop/0"] = "HTTP/1.1 200 OK\r\nContent-Length: "
        + QByteArray::number(qstrlen(LoopbackServer::okBody)) + "\r\n\r\n" + LoopbackServer::okBody;
    server.raw["/elsewhere"] = redirect("307 Temporary Redirect", other.url("/ok").toEncoded());
    server.raw["/tls"] = redirect(
        "308 Permanent Redirect", server.url("/ok").toEncoded().replace("http:", "https:"));
    server.raw["/nowhere"] = "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n";
    server.raw["/itself"] = redirect("302 Found", "/itself");
    // Another address of this machine, on the same port: another host all the same.
    const QByteArray otherHost = server.url("/ok").toEncoded().replace("127.0.0.1", "127.0.0.2");
    server.raw["/otherhost"] = redirect("302 Found", otherHost);
    const struct {
        const char* path;
        bool taken;
        int requests; // to this server
        QByteArray location; // where the refused redirect pointed
    } cases[] = {
        { "/hop/10", true, 11, {} },
        { "/hop/11", false, 11, server.url("/hop/0").toEncoded() }, // the eleventh is not followed
        { "/itself", false, 11, server.url("/itself").toEncoded() },
        { "/elsewhere", false, 1, other.url("/ok").toEncoded() },
        { "/otherhost", false, 1, otherHost },
        { "/tls", false, 1, server.url("/ok").toEncoded().replace("http:", "https:") },
        { "/nowhere", false, 1, {} },
    };
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.requested.clear();
        const Result<HttpReply> got = http.get(server.url(c.path), 5000);
        ASSERT_EQ(got.ok(), c.taken) << (got ? "" : got.error().description.toStdString());
        if (c.taken) {
            EXPECT_EQ(got.value().body, QByteArray(LoopbackServer::okBody));
        }
        EXPECT_EQ(server.requested.size(), c.requests);

        testsupport::writeFile(target, "old");
        HttpOutcome replied;
        const Status status = http.download(server.url(c.path), target, 5000, {}, &replied);
        EXPECT_EQ(status.ok(), c.taken);
        EXPECT_EQ(replied.replied(), c.taken);
        if (!c.taken) {
            EXPECT_EQ(replied.ending, HttpOutcome::Ending::Redirect);
            EXPECT_EQ(replied.location.toUtf8(), c.location);
            EXPECT_TRUE(status.error().description.contains(QLatin1String("redirect")))
                << status.error().description.toStdString();
        }
        EXPECT_EQ(testsupport::readFile(target),
            c.taken ? QByteArray(LoopbackServer::okBody) : QByteArray("old"));
    }
    EXPECT_TRUE(other.requested.isEmpty());
}

// How each kind of reply ends, as a GET and as a download see it, over http, over https and
// through a proxy. A download names its end (HttpOutcome), so the updater can say why a file was
// not taken; the time limits are the stall limit (no byte for 300 ms of the virtual clock) and
// the connection's, never the whole file's: a body that keeps coming a byte at a time arrives
// however long it takes. A reply is taken at its stated end, however long the connection stays
// open after it and whatever comes after it: a server that kept its connections open once held
// every file for the stall limit, and a TLS close_notify a step after the last chunk was taken
// for bytes past it.
TEST_F(HttpTest, EachEndOfAnExchangeIsTakenOrNamedAsItIs)
{
    using Ending = HttpOutcome::Ending;
    using Fault = HttpOutcome::Fault;
    using Then = testsupport::PacedWriter::Then;
    const QByteArray ok(LoopbackServer::okBody);
    const QByteArray okLength = "Content-Length: " + QByteArray::number(ok.size()) + "\r\n";
    const auto chunk = [](const QByteArray& bytes, const char* after = "\r\n") {
        return QByteArray::number(bytes.size(), 16) + after + bytes + "\r\n";
    };
    const auto head
        = [](const QByteArray& fields) { return "HTTP/1.1 200 OK\r\n" + fields + "\r\n"; };
    const QByteArray chunked = head("Transfer-Encoding: chunked\r\n");
    QByteArrayList trickle { head(okLength) };
    for (char c : ok)
        trickle << QByteArray(1, c);
    QByteArrayList smallChunks { chunked };
    for (int i = 0; i < 20; ++i)
        smallChunks << chunk(QByteArray(10, 'c'));
    smallChunks << "0\r\n\r\n";
    const struct {
        const char* name;
        QByteArrayList pieces; // written a step apart
        Then then; // a step after the last piece
        Ending ending;
        qint64 received = 0; // of a failure, when it says so
        const char* says = "";
        bool textTaken = false; // a GET takes it all the same
        Fault fault = Fault::None;
    } cases[] = {
        { "a byte at a time, 200 ms apart", trickle, Then::Close, Ending::Whole },
        // Once connected, only the stall limit holds: the connect limit is far shorter.
        { "its head only after the connect limit", { "", head(okLength) + ok }, Then::FallSilent,
            Ending::Whole },
        { "silent after part of its body", { head(okLength) + ok.left(7) }, Then::FallSilent,
            Ending::TimedOut, 7, "No byte came for 300 ms" },
        { "silent before its head", {}, Then::FallSilent, Ending::TimedOut, 0, "No byte came" },
        // A server that keeps the connection open after the whole reply.
        { "silent after its whole length", { head(okLength) + ok }, Then::FallSilent,
            Ending::Whole },
        { "silent after its last chunk", { chunked + chunk(ok) + "0\r\n\r\n" }, Then::FallSilent,
            Ending::Whole },
        { "the close a step after its last chunk", { chunked + chunk(ok) + "0\r\n\r\n" },
            Then::Close, Ending::Whole },
        { "cut by the close", { head(okLength) + ok.left(7) }, Then::Close, Ending::BadReply, 7,
            "7 of the 23 bytes", false, Fault::Cut },
        { "reset after part of its body", { head(okLength) + ok.left(7) }, Then::Reset,
            Ending::BadReply, 7, "7 of the 23 bytes", false, Fault::Cut },
        { "reset within its chunks", { chunked + chunk(ok.left(7)) }, Then::Reset, Ending::BadReply,
            7, "before its last chunk", false, Fault::Cut },
        { "bytes after its length in a later write", { head(okLength) + ok, "more" }, Then::Close,
            Ending::Whole },
        // A text is read to the close; a file must state its end.
        { "neither a length nor chunks", { head("") + ok }, Then::Close, Ending::BadReply, 0,
            "neither its length nor a chunked end", true, Fault::NoStatedEnd },
        { "chunks without the last one", { chunked + chunk(ok) }, Then::Close, Ending::BadReply, 0,
            "before its last chunk", false, Fault::Cut },
        { "a chunk size that is not hexadecimal", { chunked + "zz\r\n" + chunk(ok) + "0\r\n\r\n" },
            Then::Close, Ending::BadReply, 0, "does not end as its reply says", false,
            Fault::Unreadable },
        { "bytes after the last chunk in a later write",
            { chunked + chunk(ok) + "0\r\n\r\n", "more" }, Then::Close, Ending::Whole },
        { "chunk lines ending in a bare LF",
            { "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n" + QByteArray::number(ok.size(), 16)
                + "\n" + ok + "\n0\n\n" },
            Then::Close, Ending::Whole },
        { "text after a chunk size",
            { chunked + chunk(ok.left(5), " ; note=1\r\n") + chunk(ok.mid(5)) + "0\r\n\r\n" },
            Then::Close, Ending::Whole },
        { "200 bytes in chunks of 10 past a limit of 100", smallChunks, Then::Close,
            Ending::BadReply, 0, "longer than 100 bytes", false, Fault::TooLarge },
        { "a length past the limit of 100", { head("Content-Length: 101\r\n") + ok }, Then::Close,
            Ending::BadReply, 0, "longer than 100 bytes", false, Fault::TooLarge },
        { "coded as gzip", { head(okLength + "Content-Encoding: gzip\r\n") + ok }, Then::Close,
            Ending::BadReply, 0, "coded (gzip)", false, Fault::Coded },
        { "a folded field", { head(okLength + "X-A: 1\r\n 2\r\n") + ok }, Then::Close,
            Ending::BadReply, 0, "", false, Fault::Unreadable },
        { "not modified", { "HTTP/1.1 304 Not Modified\r\n\r\n" }, Then::Close, Ending::Status, 0,
            "HTTP status 304" },
        { "a part of the file", { "HTTP/1.1 206 Partial Content\r\n" + okLength + "\r\n" + ok },
            Then::Close, Ending::Status, 0, "HTTP status 206" },
        { "no status line (HTTP/0.9)", { ok }, Then::Close, Ending::NotHttp, 0,
            "not an HTTP reply" },
    };
    TestAuthority authority;
    ASSERT_TRUE(authority.made) << authority.error.toStdString();
    const std::optional<QSslConfiguration> tls
        = authority.serverFor(QStringLiteral("IP:127.0.0.1"));
    ASSERT_TRUE(tls) << authority.error.toStdString();
    LoopbackServer secure(virtualTime, tls);
    ASSERT_TRUE(secure.listening());
    http.trustedCertificates = authority.certificates();
    const QByteArray wasProxy = qgetenv("http_proxy");
    const auto restore = qScopeGuard(
        [&] { wasProxy.isNull() ? qunsetenv("http_proxy") : qputenv("http_proxy", wasProxy); });
    const struct {
        const char* name;
        LoopbackServer& server;
        QUrl url;
        const char* proxy; // http_proxy while it runs
    } transports[] = {
        { "http", server, server.url("/paced"), "" },
        { "https", secure, secure.url("/paced"), "" },
        { "through a proxy", server, QUrl(QStringLiteral("http://update.invalid/paced")), "proxy" },
    };
    http.stallLimitMs = 300;
    http.connectLimitMs = 100;
    http.maxReplyBytes = http.maxDownloadBytes = 100;
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const auto& t : transports) {
        SCOPED_TRACE(t.name);
        if (*t.proxy) {
            qputenv("http_proxy", server.url("/").toEncoded());
        } else {
            qunsetenv("http_proxy");
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            for (const bool asFile : { false, true }) {
                SCOPED_TRACE(asFile ? "download" : "GET");
                std::vector<std::unique_ptr<testsupport::PacedWriter>> writers;
                t.server.arrived = [&](const QByteArray&, QTcpSocket* socket) {
                    writers.push_back(std::make_unique<testsupport::PacedWriter>(
                        virtualTime, socket, c.pieces, 200, c.then));
                };
                testsupport::writeFile(target, "old");
                HttpOutcome outcome;
                Status status;
                if (asFile) {
                    status = http.download(t.url, target, 60000, {}, &outcome);
                } else {
                    const Result<HttpReply> got = http.get(t.url, 60000);
                    status = got.status();
                    if (got.ok()) {
                        EXPECT_EQ(got.value().body, ok);
                    }
                }
                t.server.arrived = {};
                EXPECT_EQ(status.ok(), c.ending == Ending::Whole || (c.textTaken && !asFile))
                    << (status ? "" : status.error().description.toStdString());
                if (!status.ok()) {
                    EXPECT_EQ(status.error().number,
                        c.ending == Ending::TimedOut ? err::Timeout : err::Network);
                    EXPECT_TRUE(status.error().description.contains(QLatin1String(c.says)))
                        << status.error().description.toStdString();
                }
                if (c.ending == Ending::Whole) {
                    // Taken at its end: neither the close nor the stall limit was waited for.
                    ASSERT_EQ(writers.size(), 1u);
                    ASSERT_TRUE(writers[0]->lastWrittenMs());
                    EXPECT_LT(
                        virtualTime.nowMs() - *writers[0]->lastWrittenMs(), http.stallLimitMs);
                }
                if (asFile) {
                    EXPECT_EQ(outcome.ending, c.ending);
                    EXPECT_EQ(outcome.fault, c.fault);
                    EXPECT_TRUE(outcome.connected);
                    if (c.ending != Ending::Whole && c.received) {
                        EXPECT_EQ(outcome.received, c.received);
                    }
                    EXPECT_EQ(
                        testsupport::readFile(target), c.ending == Ending::Whole ? ok : "old");
                    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                        QStringList { "update.mxy" });
                }
            }
        }
    }
}

// A server that sends a head without end: a 40 MB header line, or header lines without number.
// Qt's client worked 12 s on such a line before it failed; the head is refused as it comes,
// long before the server has sent it all.
TEST_F(HttpTest, AHeadWithoutEndIsRefusedAsItComes)
{
    EndlessBodyServer flood(qint64(40) << 20);
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const char* path : { "/headline", "/headlines" }) {
        SCOPED_TRACE(path);
        const qint64 sentBefore = flood.sent;
        const Result<HttpReply> got = http.get(flood.url(path), 60000);
        ASSERT_FALSE(got.ok());
        EXPECT_EQ(got.error().number, err::Network);
        EXPECT_TRUE(got.error().description.contains(QLatin1String("head")))
            << got.error().description.toStdString();

        testsupport::writeFile(target, "old");
        HttpOutcome replied;
        EXPECT_FALSE(http.download(flood.url(path), target, 60000, {}, &replied).ok());
        EXPECT_TRUE(replied.replied()) << "a 200 came, its head was refused";
        EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
        EXPECT_LT(flood.sent - sentBefore, flood.bodyBytes) << "the whole flood was read";
    }
}

// An https address goes over TLS or not at all: a server that answers it in plain text is not
// read.
TEST_F(HttpTest, AnHttpsAddressIsNeverReadAsPlainText)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&plain, &QTcpServer::newConnection, [&plain] {
        while (QTcpSocket* socket = plain.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                [socket] { LoopbackServer::answer(socket, "200 OK", LoopbackServer::okBody); });
    });
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/ok").arg(plain.serverPort()));
    const Result<HttpReply> got = http.get(url, 5000);
    EXPECT_FALSE(got.ok()) << got.value().body.toStdString();
}

// An https address is read only from a server whose certificate the system trusts: one that
// signed its own certificate is refused before any request goes to it.
TEST_F(HttpTest, AServerWithASelfSignedCertificateIsRefused)
{
    ASSERT_TRUE(QSslSocket::supportsSsl()) << "Qt's TLS backend (OpenSSL) is not installed";
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString certificate = dir.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate });
    ASSERT_TRUE(openssl.waitForFinished(60000)) << "openssl (Debian package openssl) did not run";
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(testsupport::readFile(certificate)));
    tls.setPrivateKey(QSslKey(testsupport::readFile(key), QSsl::Rsa));
    QSslServer secure;
    secure.setSslConfiguration(tls);
    int handshakes = 0;
    QObject::connect(&secure, &QSslServer::startedEncryptionHandshake, [&] { ++handshakes; });
    QByteArrayList requests;
    QObject::connect(&secure, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* socket = secure.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &requests] {
                requests << socket->readAll();
                LoopbackServer::answer(socket, "200 OK", LoopbackServer::okBody);
            });
    });
    ASSERT_TRUE(secure.listen(QHostAddress::LocalHost, 0));

    const QUrl url(QStringLiteral("https://127.0.0.1:%1/ok").arg(secure.serverPort()));
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    testsupport::writeFile(target, "old");
    HttpOutcome outcome;
    const Status status = http.download(url, target, 5000, {}, &outcome);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(outcome.ending, HttpOutcome::Ending::NoReply);
    EXPECT_TRUE(status.error().description.contains(QLatin1String("certificate")))
        << status.error().description.toStdString();
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
    EXPECT_GE(handshakes, 1) << "the client reached the server";
    EXPECT_TRUE(requests.isEmpty()) << "a request went to an untrusted server";
}

// A certificate a trusted authority signed is taken only for the name it was signed for: one
// made out to another host serves nothing, as a bank could otherwise come from any server that
// holds a trusted certificate of its own. A refused server is not said to have been reached,
// and no request goes to it.
TEST_F(HttpTest, AnHttpsServerIsTakenOnlyUnderTheNameItsCertificateNames)
{
    TestAuthority authority;
    ASSERT_TRUE(authority.made) << authority.error.toStdString();
    http.trustedCertificates = authority.certificates();
    const struct {
        const char* name;
        QString names; // the certificate's
        bool taken;
    } cases[] = {
        { "its own address", QStringLiteral("IP:127.0.0.1"), true },
        { "another host", QStringLiteral("DNS:update.invalid"), false },
        { "another address", QStringLiteral("IP:127.0.0.2"), false },
    };
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QSslConfiguration> tls = authority.serverFor(c.names);
        ASSERT_TRUE(tls) << authority.error.toStdString();
        LoopbackServer secure(virtualTime, tls);
        ASSERT_TRUE(secure.listening());
        testsupport::writeFile(target, "old");
        HttpOutcome outcome;
        const Status status = http.download(secure.url("/ok"), target, 5000, {}, &outcome);
        EXPECT_EQ(status.ok(), c.taken) << (status ? "" : status.error().description.toStdString());
        EXPECT_EQ(testsupport::readFile(target),
            c.taken ? QByteArray(LoopbackServer::okBody) : QByteArray("old"));
        EXPECT_EQ(secure.requested.size(), c.taken ? 1 : 0);
        if (!c.taken) {
            EXPECT_EQ(outcome.ending, HttpOutcome::Ending::NoReply);
            EXPECT_FALSE(outcome.connected);
        }
    }
}

// A server whose address takes no connection at all (here a loopback port whose queue of
// connections is full, so the kernel drops the client's every attempt) is given up at the
// connect limit on the program's clock, not the call's own, and named as never reached.
TEST_F(HttpTest, AConnectionNeverMadeEndsAtTheConnectLimit)
{
    int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    const auto closeListening = [&listening] {
        if (listening >= 0)
            ::close(listening);
        listening = -1;
    };
    const auto atTheEnd = qScopeGuard(closeListening);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(listening, 0), 0);
    ASSERT_EQ(::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size), 0);
    // One connection, never accepted, fills a queue of none: once it is made, every later
    // attempt waits unanswered.
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(filler, 0);
    const auto closeFiller = qScopeGuard([&] { ::close(filler); });
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), size);
    pollfd made { filler, POLLOUT, 0 };
    ASSERT_EQ(::poll(&made, 1, 10000), 1) << "the loopback connection was not made";

    http.connectLimitMs = 300;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/ok").arg(ntohs(address.sin_port)));
    const qint64 start = virtualTime.nowMs();
    QObject duringThisWait; // what is still queued when the wait ends goes with it
    bool limitDueAtItsEnd = false;
    // Once the wait is under way; should it go on past the limit, the port closes and the next
    // attempt is refused.
    QMetaObject::invokeMethod(
        &duringThisWait,
        [&] {
            limitDueAtItsEnd
                = testsupport::holdToTheLimit(virtualTime, 300, duringThisWait, closeListening);
        },
        Qt::QueuedConnection);
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    HttpOutcome outcome;
    const Status status = http.download(url, target, 60000, {}, &outcome);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().number, err::Timeout);
    EXPECT_TRUE(status.error().description.contains(QLatin1String("No connection within 300 ms")))
        << status.error().description.toStdString();
    EXPECT_EQ(outcome.ending, HttpOutcome::Ending::TimedOut);
    EXPECT_FALSE(outcome.connected);
    EXPECT_TRUE(limitDueAtItsEnd) << "a millisecond short of the limit, it is still to pass";
    EXPECT_EQ(virtualTime.nowMs() - start, 300);
}

// The proxy the environment names is used as programs on Linux use it: a network that lets
// only its proxy through still gets the update. The proxy here answers the request it is
// handed in absolute form for a server that does not exist; no_proxy naming that server sends
// the request to it directly, and it fails.
TEST_F(HttpTest, TheProxyTheEnvironmentNamesIsUsed)
{
    const QByteArray wasProxy = qgetenv("http_proxy");
    const QByteArray wasNoProxy = qgetenv("no_proxy");
    const auto restore = qScopeGuard([&] {
        wasProxy.isNull() ? qunsetenv("http_proxy") : qputenv("http_proxy", wasProxy);
        wasNoProxy.isNull() ? qunsetenv("no_proxy") : qputenv("no_proxy", wasNoProxy);
    });
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(server.url("/").port());
    const QByteArray address = "http://update.invalid/up/list.txt";
    server.raw[address] = "HTTP/1.1 200 OK\r\nContent-Length: "
        + QByteArray::number(qstrlen(LoopbackServer::okBody)) + "\r\n\r\n" + LoopbackServer::okBody;
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    for (const bool direct : { false, true }) {
        SCOPED_TRACE(direct ? "no_proxy names the server" : "through the proxy");
        qputenv("http_proxy", proxy);
        qputenv("no_proxy", direct ? "update.invalid" : "");
        server.requested.clear();
        testsupport::writeFile(target, "old");
        const Status status = http.download(QUrl(QString::fromLatin1(address)), target, 5000);
        EXPECT_EQ(status.ok(), !direct) << (status ? "" : status.error().description.toStdString());
        EXPECT_EQ(server.requested, direct ? QByteArrayList {} : QByteArrayList { address });
        EXPECT_EQ(testsupport::readFile(target),
            direct ? QByteArray("old") : QByteArray(LoopbackServer::okBody));
    }
}

// Under AddressSanitizer freed blocks wait in its quarantine (256 MB by default) instead of being
// used again, so the resident memory of the process says nothing about what the program keeps:
// the memory bounds below are checked in the normal build, where these tests run too.
// g++ says so by __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KSXT_UNDER_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KSXT_UNDER_ASAN)
constexpr bool kResidentMemoryTellsWhatIsKept = false;
#else
constexpr bool kResidentMemoryTellsWhatIsKept = true;
#endif

// A size the kernel gives for this process in /proc/self/status, in bytes (-1: not there):
// "VmRSS" the resident memory, "VmHWM" its highest since the last reset.
qint64 procStatusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = field + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
qint64 residentBytes() { return procStatusBytes("VmRSS"); }
qint64 peakResidentBytes() { return procStatusBytes("VmHWM"); }

// A fast server must not get ahead of the program: what Qt's network thread has read and the
// program has not yet taken stays small, so a download refused at its limit never held more.
TEST_F(HttpTest, AFastServerIsNotReadFarAheadOfTheProgram)
{
    // The size limit ends the download, never the time limit, which nobody moves on.
    EndlessBodyServer endless(4 * http.maxDownloadBytes);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    ASSERT_EQ(clear.write("5"), 1); // resets the peak
    clear.close();
    const qint64 before = peakResidentBytes();
    ASSERT_GT(before, 0);
    const QString target = dir.filePath(QStringLiteral("update.mxy"));
    ASSERT_FALSE(http.download(endless.url("/chunks"), target, 1000).ok());
    EXPECT_GT(endless.sent, http.maxDownloadBytes);
    if (kResidentMemoryTellsWhatIsKept) {
        EXPECT_LT(peakResidentBytes() - before, http.maxDownloadBytes);
    }
}

TEST_F(HttpTest, ASentReportsReplyIsDroppedAsItComes)
{
    constexpr qint64 kFlood = qint64(128) << 20;
    EndlessBodyServer endless(qint64(1) << 40);
    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);
    // The size limit is far away and the time limit never passes: the body flows for the whole
    // test, unless the reply ends.
    http.maxReplyBytes = qint64(1) << 40;
    http.send(endless.url("/endless"), 1000);
    while (endless.sent < kFlood && !endless.closed)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ASSERT_GE(endless.sent, kFlood);
    if (kResidentMemoryTellsWhatIsKept) {
        EXPECT_LT(residentBytes() - before, kFlood / 4) << "the reply's body was kept";
    }
}

TEST(ServicesSettings, RoundTripThroughTheIniFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    const QString key = QStringLiteral("Software\\Practice\\Module");
    {
        Services services = makeRealServices(file);
        ASSERT_TRUE(
            services.settings
                ->setValue(key, QStringLiteral("ProPath01"), QStringLiteral("C:\\exam\\data\\"))
                .ok());
        ASSERT_TRUE(services.settings
                        ->setValue(key, QStringLiteral("ProName01"), QStringLiteral("图像处理"))
                        .ok());
        // A name with separators stays one value of this key, not a value of another key.
        ASSERT_TRUE(
            services.settings->setValue(key, QStringLiteral("a/b\\c"), QStringLiteral("x")).ok());
    }
    Services reopened = makeRealServices(file);
    Settings& settings = *reopened.settings;
    EXPECT_EQ(settings.value(key, QStringLiteral("ProPath01")), QStringLiteral("C:\\exam\\data\\"));
    EXPECT_EQ(settings.value(key, QStringLiteral("ProName01")), QStringLiteral("图像处理"));
    EXPECT_EQ(settings.value(key, QStringLiteral("a/b\\c")), QStringLiteral("x"));
    EXPECT_EQ(settings.value(key + QStringLiteral("\\a\\b"), QStringLiteral("c")), QString());
    EXPECT_EQ(settings.value(key, QStringLiteral("ProPath02")), QString());
    EXPECT_EQ(
        settings.value(QStringLiteral("Software\\Other"), QStringLiteral("ProPath01")), QString());
}

TEST(ServicesSettings, UnwritableFileIsAFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The settings folder would have to be created inside a plain file.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    testsupport::writeFile(blocker, "x");
    Services services = makeRealServices(blocker + QStringLiteral("/settings.ini"));
    Status status = services.settings->setValue(
        QStringLiteral("Software\\Name"), QStringLiteral("v"), QStringLiteral("1"));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().number, err::FileIo);
}

// The settings file is read whole and rewritten by every write: only a plain file within its
// limit is used; a link (whose target would be rewritten), a pipe (which would hold the program)
// or a larger file is left as it is and a write is a failure.
TEST(ServicesSettings, OnlyAPlainFileWithinItsLimitIsUsed)
{
    enum class Entry { Link, Pipe, AtLimit, PastLimit };
    const QString key = QStringLiteral("Software\\Name");
    for (const Entry entry : { Entry::Link, Entry::Pipe, Entry::AtLimit, Entry::PastLimit }) {
        SCOPED_TRACE(int(entry));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        const QString target = dir.filePath(QStringLiteral("elsewhere.ini"));
        const QByteArray ini = "[Software]\nName%5Cv=old\n";
        testsupport::PlantedPipes pipes;
        switch (entry) {
        case Entry::Link:
            testsupport::writeFile(target, ini);
            ASSERT_TRUE(QFile::link(target, file));
            break;
        case Entry::Pipe:
            ASSERT_TRUE(pipes.plant(file));
            break;
        case Entry::AtLimit:
        case Entry::PastLimit:
            testsupport::writeFile(file,
                ini
                    + QByteArray(
                        kMaxSettingsBytes - ini.size() + (entry == Entry::PastLimit), '\n'));
            break;
        }
        Services services = makeRealServices(file);
        const Status written
            = services.settings->setValue(key, QStringLiteral("v2"), QStringLiteral("new"));
        EXPECT_FALSE(pipes.fired());
        if (entry == Entry::AtLimit) {
            EXPECT_TRUE(written.ok());
            EXPECT_EQ(services.settings->value(key, QStringLiteral("v2")), QStringLiteral("new"));
            continue;
        }
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().number, err::FileIo);
        EXPECT_EQ(services.settings->value(key, QStringLiteral("v2")), QString());
        if (entry == Entry::Link) {
            EXPECT_EQ(testsupport::readFile(target), ini);
            EXPECT_TRUE(QFileInfo(file).isSymLink());
        }
    }
}

TEST(ServicesSingleInstance, SecondHolderOfTheSameLockIsRefused)
{
    using Outcome = SingleInstance::Outcome;
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("ksdata/instance.lock"));
    Services first = makeRealServices(QString());
    Services second = makeRealServices(QString());
    Services other = makeRealServices(QString());
    const mode_t umask = ::umask(077);
    EXPECT_EQ(first.singleInstance->acquire(lock).outcome, Outcome::Acquired); // folder made
    ::umask(umask);
    // Asking again keeps the lock it holds.
    EXPECT_EQ(first.singleInstance->acquire(lock).outcome, Outcome::Acquired);
    EXPECT_EQ(second.singleInstance->acquire(lock).outcome, Outcome::HeldElsewhere);
    EXPECT_EQ(
        other.singleInstance->acquire(dir.filePath(QStringLiteral("other/instance.lock"))).outcome,
        Outcome::Acquired);
    // Readable by every account whatever the umask, so that a copy another account runs can
    // test it rather than take it for a stray file.
    EXPECT_EQ(QFileInfo(lock).permissions() & (QFile::ReadGroup | QFile::ReadOther),
        QFile::ReadGroup | QFile::ReadOther);

    // The lock lives as long as its holder.
    first = Services {};
    EXPECT_EQ(second.singleInstance->acquire(lock).outcome, Outcome::Acquired);
}

// Only a live holder of the kernel lock is another copy: a lock file's bytes mean nothing, and a
// process that died, however, holds nothing. What is not this user's plain file is neither
// followed nor taken for a running copy: the caller is asked to move it aside. No state waits.
TEST(ServicesSingleInstance, OnlyALiveHolderMeansAnotherCopy)
{
    using Outcome = SingleInstance::Outcome;
    using State = testsupport::LockFileState;
    const struct {
        State state;
        const char* name;
        Outcome outcome;
    } cases[] = {
        { State::Absent, "absent", Outcome::Acquired },
        { State::HeldByARunningCopy, "held by another process", Outcome::HeldElsewhere },
        { State::HeldByAnotherAccount, "held by another account's copy", Outcome::HeldElsewhere },
        { State::LeftByAKilledCopy, "left by a killed process", Outcome::Acquired },
        { State::Empty, "empty", Outcome::Acquired },
        { State::RandomBytes, "random bytes", Outcome::Acquired },
        { State::NotWritable, "not writable", Outcome::Acquired },
        { State::Folder, "folder", Outcome::NotOurs },
        { State::DanglingLink, "dangling link", Outcome::NotOurs },
        { State::LinkElsewhere, "link to another file", Outcome::NotOurs },
        { State::Pipe, "pipe", Outcome::NotOurs },
        // A lock file another account's copy left is a lock file like any.
        { State::AnotherUsersFile, "another user's file", Outcome::Acquired },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("ksdata"));
        const QString lock = dir.filePath(QStringLiteral("ksdata/instance.lock"));
        const QString elsewhere = dir.filePath(QStringLiteral("288862.mxy"));
        const QByteArray elsewhereBytes("the learner's favourites\r\n");
        writeFile(elsewhere, elsewhereBytes);
        testsupport::PlantedLockFile planted(lock, c.state, elsewhere);
        // Only the superuser (as CI runs) can give a file away or be another account.
        if (!planted.planted() && ::geteuid() != 0
            && (c.state == State::AnotherUsersFile || c.state == State::HeldByAnotherAccount))
            continue;
        ASSERT_TRUE(planted.planted());
        testsupport::PlantedPipes& pipes = planted.pipes();
        const std::optional<FileIdentity> there = identityAt(lock);
        Services services = makeRealServices(QString());
        const SingleInstance::Attempt attempt = services.singleInstance->acquire(lock);
        EXPECT_EQ(attempt.outcome, c.outcome) << attempt.why.toStdString();
        EXPECT_EQ(attempt.why.isEmpty(), c.outcome != Outcome::NotOurs);
        // What the caller is to move aside is the entry looked at, and only that.
        EXPECT_EQ(attempt.seen, c.outcome == Outcome::NotOurs ? there : std::nullopt);
        EXPECT_FALSE(pipes.fired());
        if (c.state == State::RandomBytes) {
            EXPECT_EQ(readFile(lock), planted.bytes());
        }
        if (c.state == State::LinkElsewhere) {
            EXPECT_EQ(readFile(elsewhere), elsewhereBytes);
            EXPECT_TRUE(QFileInfo(lock).isSymLink());
        }
        if (c.outcome == Outcome::Acquired) {
            // Held for real: another copy is refused now.
            Services second = makeRealServices(QString());
            EXPECT_EQ(second.singleInstance->acquire(lock).outcome, Outcome::HeldElsewhere);
        }
        if (c.state == State::HeldByARunningCopy) {
            // The holder dies as a crash would: the kernel lets go of the lock.
            planted.killHolder();
            EXPECT_EQ(services.singleInstance->acquire(lock).outcome, Outcome::Acquired);
        }
    }
}

// The lock held is asked before every save whether it is still on the file at its name: not
// once its folder is deleted, nor once another file has the name (a copy started since made it).
TEST(ServicesSingleInstance, StillHeldOnlyWhileTheLockedFileHasItsName)
{
    QTemporaryDir dir;
    const QString ksdata = dir.filePath(QStringLiteral("ksdata"));
    const QString lock = ksdata + QStringLiteral("/instance.lock");
    const struct {
        const char* name;
        std::function<void()> change;
        bool held;
    } cases[] = {
        { "left alone", [] {}, true },
        { "its folder deleted", [&] { QDir(ksdata).removeRecursively(); }, false },
        { "its folder deleted and made again by another copy",
            [&] {
                QDir(ksdata).removeRecursively();
                writeFile(lock, {});
            },
            false },
        { "another file renamed over it",
            [&] {
                writeFile(lock + QStringLiteral(".new"), {});
                QFile::remove(lock);
                QFile::rename(lock + QStringLiteral(".new"), lock);
            },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(ksdata).removeRecursively();
        Services services = makeRealServices(QString());
        EXPECT_FALSE(services.singleInstance->stillHeld().ok()) << "not taken yet";
        ASSERT_EQ(
            services.singleInstance->acquire(lock).outcome, SingleInstance::Outcome::Acquired);
        c.change();
        const Status held = services.singleInstance->stillHeld();
        EXPECT_EQ(held.ok(), c.held) << (held.ok() ? "" : held.error().description.toStdString());
    }
}

// The lock is on the file, not on the path or the environment: another TMPDIR, or the program
// folder reached through a link, meets the same lock.
TEST(ServicesSingleInstance, AnotherPathOrTmpdirMeetsTheSameLock)
{
    using Outcome = SingleInstance::Outcome;
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString link = dir.filePath(QStringLiteral("another-path"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/ksdata")));
    ASSERT_TRUE(QFile::link(program, link));
    Services first = makeRealServices(QString());
    ASSERT_EQ(
        first.singleInstance->acquire(program + QStringLiteral("/ksdata/instance.lock")).outcome,
        Outcome::Acquired);

    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.filePath(QStringLiteral("elsewhere")).toLocal8Bit());
    Services second = makeRealServices(QString());
    EXPECT_EQ(
        second.singleInstance->acquire(link + QStringLiteral("/ksdata/instance.lock")).outcome,
        Outcome::HeldElsewhere);
    if (tmpdir.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", tmpdir);
    }
}

TEST(ServicesKeyboardLayouts, ListedLayoutsActivateUnknownOnesFail)
{
    Services services = makeRealServices(QString());
    const std::vector<KeyboardLayout> layouts = services.keyboardLayouts->list();
    ASSERT_FALSE(layouts.empty());
    for (const KeyboardLayout& layout : layouts) {
        EXPECT_FALSE(layout.id.isEmpty());
        // A plain keyboard has no description; an input method a readable name, never a bare
        // code such as the C locale's "C".
        EXPECT_TRUE(layout.description.isEmpty()
            || (layout.description.size() > 1 && layout.description != layout.id))
            << layout.description.toStdString();
        EXPECT_NE(layout.id, QStringLiteral("C"));
        EXPECT_TRUE(services.keyboardLayouts->activate(layout.id).ok()) << layout.id.toStdString();
    }
    EXPECT_FALSE(services.keyboardLayouts->activate(QStringLiteral("xx_NOPE")).ok());
}

TEST(ServicesShell, RefusesWhatItCannotOpen)
{
    Services services = makeRealServices(QString());
    Shell& shell = *services.shell;
    EXPECT_EQ(
        shell.openFolder(QStringLiteral("/no/such/folder/here")).error().number, err::PathNotFound);
    for (const char* address : { "file:///etc/passwd", "/etc/passwd", "javascript:alert(1)", "" })
        EXPECT_FALSE(shell.openUrl(QLatin1String(address)).ok()) << address;
    EXPECT_FALSE(shell.startDetached(QStringLiteral("/no/such/program"), {}).ok());
}

TEST(ServicesOsVersion, IsMajorMinorOfTheKernel)
{
    const QString version = osVersion();
    ASSERT_NE(version, QStringLiteral("Unknown"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(version).hasMatch())
        << version.toStdString();
    EXPECT_TRUE(QSysInfo::kernelVersion().startsWith(version + QLatin1Char('.'))
        || QSysInfo::kernelVersion().startsWith(version + QLatin1Char('-')));
}

TEST(ServicesFakes, BehaveLikeTheRealOnes)
{
    Services services = makeFakeServices();

    auto& settings = static_cast<FakeSettings&>(*services.settings);
    settings.failAfter = 2;
    EXPECT_TRUE(
        settings.setValue(QStringLiteral("K"), QStringLiteral("a"), QStringLiteral("1")).ok());
    EXPECT_TRUE(
        settings.setValue(QStringLiteral("K"), QStringLiteral("b"), QStringLiteral("2")).ok());
    EXPECT_FALSE(
        settings.setValue(QStringLiteral("K"), QStringLiteral("c"), QStringLiteral("3")).ok());
    EXPECT_FALSE(
        settings.setValue(QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("4")).ok());
    EXPECT_EQ(settings.values, (std::map<QString, QString> { { "K\\a", "1" }, { "K\\b", "2" } }));
    EXPECT_EQ(settings.value(QStringLiteral("K"), QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(settings.value(QStringLiteral("K"), QStringLiteral("c")), QString());

    auto& layouts = static_cast<FakeKeyboardLayouts&>(*services.keyboardLayouts);
    layouts.layouts = { { QStringLiteral("zh_CN"), QStringLiteral("Chinese") } };
    EXPECT_TRUE(layouts.activate(QStringLiteral("zh_CN")).ok());
    EXPECT_FALSE(layouts.activate(QStringLiteral("en_US")).ok());
    EXPECT_EQ(layouts.activated, QStringList { "zh_CN" });

    auto& shell = static_cast<FakeShell&>(*services.shell);
    EXPECT_TRUE(shell.openUrl(QStringLiteral("http://a/")).ok());
    shell.fail = true;
    EXPECT_FALSE(shell.openFolder(QStringLiteral("/x")).ok());
    EXPECT_FALSE(shell.startDetached(QStringLiteral("prog"), { QStringLiteral("-a") }).ok());
    EXPECT_EQ(shell.opened, (QStringList { "http://a/", "/x" }));
    ASSERT_EQ(shell.started.size(), 1u);

    auto& http = static_cast<FakeHttp&>(*services.http);
    http.replies[QStringLiteral("http://h/list.txt")] = { 200, "list" };
    http.replies[QStringLiteral("http://h/gone")] = { 404, "gone" };
    Result<HttpReply> ok = http.get(QUrl(QStringLiteral("http://h/list.txt")), 5000);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value().body, QByteArray("list"));
    EXPECT_FALSE(http.get(QUrl(QStringLiteral("http://h/gone")), 5).ok());
    EXPECT_FALSE(http.get(QUrl(QStringLiteral("http://h/unknown")), 5).ok());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("list.txt"));
    testsupport::writeFile(target, "old");
    EXPECT_FALSE(http.download(QUrl(QStringLiteral("http://h/gone")), target, 5000).ok());
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
    EXPECT_TRUE(http.download(QUrl(QStringLiteral("http://h/list.txt")), target, 5000).ok());
    EXPECT_EQ(testsupport::readFile(target), QByteArray("list"));
    EXPECT_EQ(http.requested,
        (QStringList { "http://h/list.txt", "http://h/gone", "http://h/unknown", "http://h/gone",
            "http://h/list.txt" }));
}

} // namespace
