#pragma once

// One HTTP GET through libcurl, driven by the event loop of the thread that made it: curl's multi
// interface on socket notifiers and a timer, so nothing waits on the network and the windows stay
// live. libcurl reads the replies; this class only says which of them the program takes (the
// rules are under plat::Http in services.h) and names why it refused the others.

#include "platform/clock.h"
#include "platform/services.h"
#include "platform/status.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace plat {

class CurlTransfer : public QObject {
public:
    // Takes one piece of the body; false ends the transfer as NotStored.
    using Sink = std::function<bool(const QByteArray& piece)>;
    // Told once, unless abort() came first; it must not delete the transfer, only deleteLater it.
    using Done = std::function<void(const Status& status, const HttpOutcome& outcome)>;

    struct Limits {
        qint64 maxBodyBytes = kMaxReplyBytes;
        int totalMs = 0; // the whole transfer, redirects included
        int connectMs = kHttpConnectLimitMs;
        int stallMs = kHttpStallLimitMs; // no byte for this long
        // A file: its end must be stated (a length or the last chunk) and it must not be empty.
        bool wholeFile = false;
    };

    CurlTransfer(
        QUrl url, Limits limits, Clock& clock, Sink sink, Done done, QObject* parent = nullptr);
    ~CurlTransfer() override;
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    void setDone(Done done) { done_ = std::move(done); }
    // Starts it; `done` comes from the event loop, never before this returns.
    void start();
    // Ends it without telling `done`.
    void abort();
    bool finished() const { return finished_; }
    const HttpOutcome& outcome() const { return outcome_; }

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };
    struct Refusal {
        HttpOutcome::Ending ending;
        QString why;
    };

    friend struct CurlCallbacks; // curl's callbacks, with curl's own types (curltransfer.cpp)

    void watch(int socket, int what);
    void act(int socket, int flags);
    void readMessages();
    void startHop();
    void dropHop();
    size_t header(const QByteArray& line, size_t size);
    bool headDone();
    size_t body(const char* data, size_t size);
    size_t refuse(HttpOutcome::Ending ending, const QString& why);
    void stallPassed();
    void hopDone(int code);
    void judgeWhole();
    int closeSocket(int socket);
    void closeDrained();
    void watchAfterTheEnd();
    bool drain(); // whether the connection closed, failed or sent more
    void finish(const Status& status);
    void finishAs(HttpOutcome::Ending ending, int number, const QString& why);
    void bytesCame();

    QUrl url_; // as asked: the failures name it
    QUrl at_; // after redirects
    Limits limits_;
    Clock& clock_;
    Sink sink_;
    Done done_;
    int redirects_ = 0;

    void* multi_ = nullptr; // CURLM
    void* easy_ = nullptr; // CURL, of the hop under way
    void* headers_ = nullptr; // curl_slist
    char errorText_[256] {}; // CURL_ERROR_SIZE
    std::map<int, Watch> watches_ {};
    QTimer curlTimer_ {}; // curl's own timeouts, in real time as curl keeps them
    std::unique_ptr<TimerBackend> totalTimer_ {};
    std::unique_ptr<TimerBackend> stallTimer_ {};
    int inCurl_ = 0; // inside a curl call: nothing may end the transfer meanwhile
    int actingOn_ = -1; // the socket curl is handed now
    int dataSocket_ = -1; // the socket the body came on
    int drainSocket_ = -1; // that socket, kept open past curl's close
    std::unique_ptr<QSocketNotifier> drainer_ {}; // watches it after the last chunk

    // One reply's reading; a redirect starts it afresh.
    bool inHead_ = false; // a status line came and its head has not ended
    bool finalHead_ = false; // the head of a final status has ended
    bool chunked_ = false;
    std::optional<qint64> length_ {};
    QList<QByteArray> lengths_ {};
    QByteArray location_ {};
    QByteArray transferCoding_ {};
    QByteArray contentCoding_ {};
    qint64 headBytes_ = 0;
    int headLines_ = 0;
    bool leftovers_ = false; // bytes came after the last chunk
    std::optional<Refusal> refusal_ {}; // why a callback ended the hop
    std::optional<QUrl> next_ {}; // a redirect to follow

    HttpOutcome outcome_ {};
    bool finished_ = false;
};

} // namespace plat
