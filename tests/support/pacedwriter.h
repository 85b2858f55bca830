#pragma once

// A reply written piece by piece on the virtual clock, for tests of a client's stall limit and of
// how a reply's pieces arrive.

#include "support/virtualclock.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <optional>
#include <utility>

namespace testsupport {

// Writes `pieces` to a request's connection one by one, each flushed to the connection, with
// `stepMs` of the virtual clock between them, then ends as `then` says: it closes the connection,
// resets it (an RST, as a server that crashed or gave up sends) or falls silent. Each step runs on
// a pass of the event loop the client waits in, never on a real timer. A silent connection's clock
// keeps moving on until the client gives up, `maxSteps` times at most; then the connection closes,
// so a limit that does not hold fails its test rather than hanging it.
class PacedWriter : public QObject {
public:
    enum class Then { Close, Reset, FallSilent };

    PacedWriter(testsupport::VirtualClock& clock, QTcpSocket* socket, QByteArrayList pieces,
        int stepMs, Then then, int maxSteps = 50)
        : clock(clock)
        , socket(socket)
        , pieces(std::move(pieces))
        , stepMs(stepMs)
        , then(then)
        , stepsLeft(maxSteps)
    {
        step();
    }

    // When (on the clock) the last piece was written; nothing before a piece was.
    std::optional<qint64> lastWrittenMs() const { return lastWrittenMs_; }

private:
    // Whether the client, in this process, has bytes of the connection it has not read yet: its
    // end of the connection is the socket whose own port is the server's peer port.
    bool clientHasUnread() const
    {
        for (int fd = 3; fd < 4096; ++fd) {
            sockaddr_in address {};
            socklen_t size = sizeof address;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0
                || address.sin_family != AF_INET || ntohs(address.sin_port) != socket->peerPort())
                continue;
            int unread = 0;
            return ::ioctl(fd, FIONREAD, &unread) == 0 && unread > 0;
        }
        return false;
    }

    void step()
    {
        if (!socket)
            return;
        if (clientHasUnread()) {
            // Each piece is a read of its own: the next waits until the client took this one.
            QMetaObject::invokeMethod(
                this, [this] { step(); }, Qt::QueuedConnection);
            return;
        }
        if (!pieces.isEmpty()) {
            socket->write(pieces.takeFirst());
            socket->flush();
            lastWrittenMs_ = clock.nowMs();
        } else if (then == Then::Reset) {
            // A linger of nothing makes the close an RST, whatever is left unsent.
            const linger now { 1, 0 };
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            socket->abort();
            return;
        } else if (then == Then::Close || --stepsLeft <= 0) {
            socket->disconnectFromHost();
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                clock.advance(stepMs);
                step();
            },
            Qt::QueuedConnection);
    }

    testsupport::VirtualClock& clock;
    QPointer<QTcpSocket> socket;
    QByteArrayList pieces;
    int stepMs;
    Then then;
    int stepsLeft;
    std::optional<qint64> lastWrittenMs_ {};
};

} // namespace testsupport
