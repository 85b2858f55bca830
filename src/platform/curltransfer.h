#pragma once

// One HTTP GET through libcurl, driven by the event loop of the thread that made it: curl's multi
// interface on socket notifiers and a timer, so nothing waits on the network and the windows stay
// live. libcurl reads the replies (their status, fields, lengths and chunks, and where a body
// ends); this class only says which of them the program takes (the rules are under plat::Http in
// services.h) and names why it refused the others.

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
        int connectMs = kHttpConnectLimitMs; // each connection, its TLS and a proxy's included
        int stallMs = kHttpStallLimitMs; // no byte for this long
        // A file: its end must be stated (a length or the last chunk) and it must not be empty.
        bool wholeFile = false;
        // The certificates an https server is verified against (a PEM file); empty: the
        // system's.
        QString trustedCertificates {};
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
    using Ending = HttpOutcome::Ending;
    using Fault = HttpOutcome::Fault;
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };
    struct Refusal {
        Ending ending;
        Fault fault;
        QString why;
    };

    friend struct CurlCallbacks; // curl's callbacks, with curl's own types (curltransfer.cpp)

    void watch(int socket, int what);
    void act(int socket, int flags);
    void readMessages();
    void startHop();
    void dropHop();
    size_t header(const QByteArray& line, size_t size);
    std::optional<Refusal> judgeHead();
    size_t body(const char* data, size_t size);
    size_t refuse(Ending ending, Fault fault, const QString& why);
    void connected();
    void closing(int socket);
    void stallPassed();
    void hopDone(int code);
    void followOrRefuse(const QByteArray& target);
    void judgeWhole();
    void finish(const Status& status);
    void finishAs(Ending ending, int number, const QString& why, Fault fault = Fault::None);
    void bytesCame();
    int responseCode() const;
    // Every value of the final head's fields of that name, as libcurl keeps them.
    QList<QByteArray> fieldValues(const char* name) const;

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
    std::unique_ptr<TimerBackend> connectTimer_ {};
    int inCurl_ = 0; // inside a curl call: nothing may end the transfer meanwhile

    // One reply's reading; a redirect starts it afresh.
    bool statusLineNext_ = true; // the next head line is a status line, which libcurl reads
    bool headEnded_ = false; // the head of a final status has ended (what follows is its body)
    bool chunked_ = false;
    bool reset_ = false; // the server reset the connection once its head had come
    std::optional<qint64> length_ {}; // the body's stated length; none beside chunks
    qint64 headBytes_ = 0;
    int headLines_ = 0;
    std::optional<Refusal> refusal_ {}; // why a callback ended the hop

    HttpOutcome outcome_ {};
    bool finished_ = false;
};

} // namespace plat
