#pragma once

// The program's own HTTP/1.1 client for one GET. Qt's network access reads a reply's head
// without a bound worth the name (a 40 MB header line cost seconds of work before it failed) and
// takes a chunk size that is not hexadecimal for the body's last piece, so a body cut there
// passed as whole. This one reads a reply as its callers need it read: a bounded head, a body
// whose end is stated exactly, nothing it cannot read as it is.

#include "platform/status.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QTcpSocket;

namespace plat {

// A reply's head (its status line, its header fields and the empty line, of every head an
// interim 1xx reply adds; a chunked body's trailer counts alike) beyond either is refused as it
// arrives. Real servers send a few hundred bytes in a dozen lines.
inline constexpr qint64 kMaxHttpHeadBytes = 64 * 1024;
inline constexpr int kMaxHttpHeadLines = 128;
// How far a socket may read ahead of the program. Unbounded, a fast server fills the memory with
// data waiting to be taken faster than any limit can refuse it.
inline constexpr qint64 kHttpReadAheadBytes = 256 * 1024;
// Redirects followed for one GET, each to the same scheme, host and port.
inline constexpr int kMaxHttpRedirects = 10;

// One GET over a connection of its own (TLS for an https address, where the system offers it):
// `start` sends it, the body goes piece by piece to `sink` as it comes, and `done` is told the
// outcome once, unless `abort` ended it first (`done` may be told before `start` returns; it must
// not delete the exchange, only deleteLater it). Events are needed for it to move on; it runs in
// the thread that made it.
//
// What it takes: a 2xx reply whose body is as sent (no content coding but identity, no transfer
// coding but chunked), ending at its Content-Length (every one alike), at its last chunk, or
// where the connection closes when it states neither. A 301, 302, 303, 307 or 308 with a
// Location on the same origin is followed. Anything else is a failure: another status
// (httpStatusError), a head past its limits or not read as HTTP, a chunk that is not a hexadecimal
// size, its data and CR LF, a body that stops short of its stated end or goes past it, a body
// past `maxBodyBytes` (refused before its excess is taken; a promised length past it at once).
class HttpExchange : public QObject {
public:
    // Takes one piece of the body; false ends the exchange as a failure to store it.
    using Sink = std::function<bool(const QByteArray& piece)>;
    using Done = std::function<void(const Status& outcome)>;

    HttpExchange(QUrl url, qint64 maxBodyBytes, Sink sink, Done done, QObject* parent = nullptr);
    ~HttpExchange() override;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    void setDone(Done done) { done_ = std::move(done); }

    void start();
    // Ends it without telling `done`; the connection is dropped.
    void abort();

    bool finished() const { return finished_; }
    // The status of the last reply whose status line came; 0 before one did.
    int status() const { return status_; }
    qint64 received() const { return received_; }
    // Whether the body ended where its reply said it would (its length or its last chunk),
    // rather than where the connection closed.
    bool endStated() const { return endStated_; }

private:
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    void connectTo();
    void sendRequest();
    void dropSocket();
    void readMore();
    void closed();
    void parse();
    bool step();
    bool headLines(bool trailer);
    void headDone();
    void follow(const QByteArray& location);
    void deliver(qint64 n);
    void chunkSize();
    void bodyEnded();
    void finish(Status outcome);
    void fail(const QString& why);
    void endedShort(); // before the length it announced
    void tooLong();

    QUrl url_; // as asked: the failures name it
    QUrl at_; // after redirects
    int redirects_ = 0;
    qint64 maxBodyBytes_ = 0;
    Sink sink_;
    Done done_;
    QTcpSocket* socket_ = nullptr; // a child

    // One reply's reading; a redirect starts it afresh.
    QByteArray in_; // read; what comes before pos_ is parsed
    qsizetype pos_ = 0;
    qsizetype scanned_ = 0; // in_ holds no line end before it after pos_
    Stage stage_ = Stage::Head;
    qint64 headBytes_ = 0;
    int headLines_ = 0;
    bool statusLine_ = false; // of the head being read
    std::vector<std::pair<QByteArray, QByteArray>> fields_; // lower-case names
    int status_ = 0;
    std::optional<qint64> length_;
    bool chunked_ = false;
    qint64 left_ = 0; // of the body with a length, or of the chunk
    qint64 received_ = 0;
    bool endStated_ = false;
    bool finished_ = false;
};

} // namespace plat
