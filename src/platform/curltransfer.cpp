#include "platform/curltransfer.h"

#include <QSocketNotifier>

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

    void initialiseCurl()
    {
        // Once per process, before the first handle; thread-safe as a static's initialisation.
        static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)ready;
    }

    bool sameServer(const QUrl& a, const QUrl& b)
    {
        const QString scheme = a.scheme().toLower();
        const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
        return scheme == b.scheme().toLower()
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
            && a.port(defaultPort) == b.port(defaultPort);
    }

    bool isRedirect(int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    bool allDigits(const QByteArray& text)
    {
        return !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

} // namespace

// curl's callbacks, each with the types curl calls it with.
struct CurlCallbacks {
    static int socket(CURL*, curl_socket_t s, int what, void* self, void*)
    {
        static_cast<CurlTransfer*>(self)->watch(s, what);
        return 0;
    }
    static int timer(CURLM*, long timeoutMs, void* self)
    {
        QTimer& t = static_cast<CurlTransfer*>(self)->curlTimer_;
        if (timeoutMs < 0)
            t.stop();
        else
            t.start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }
    static size_t header(char* data, size_t size, size_t count, void* self)
    {
        const size_t n = size * count;
        return static_cast<CurlTransfer*>(self)->header(QByteArray(data, qsizetype(n)), n);
    }
    static int closeSocket(void* self, curl_socket_t s)
    {
        return static_cast<CurlTransfer*>(self)->closeSocket(s);
    }
    static size_t body(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<CurlTransfer*>(self)->body(data, size * count);
    }
    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        // libcurl ends a chunked body at its last chunk and only mentions what came after it.
        if (type == CURLINFO_TEXT
            && QByteArrayView(data, qsizetype(size)).startsWith("Leftovers after chunking"))
            static_cast<CurlTransfer*>(self)->leftovers_ = true;
        return 0;
    }
};

CurlTransfer::CurlTransfer(
    QUrl url, Limits limits, Clock& clock, Sink sink, Done done, QObject* parent)
    : QObject(parent)
    , url_(std::move(url))
    , at_(url_)
    , limits_(limits)
    , clock_(clock)
    , sink_(std::move(sink))
    , done_(std::move(done))
{
    initialiseCurl();
    curlTimer_.setSingleShot(true);
    connect(&curlTimer_, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlCallbacks::socket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlCallbacks::timer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    // The body as it was sent, and the connection's close as the end of every reply, so that
    // whatever a reply sends past its stated length is seen however it arrives.
    curl_slist* list = curl_slist_append(nullptr, "Accept-Encoding: identity");
    headers_ = curl_slist_append(list, "Connection: close");
    totalTimer_ = clock_.createTimer([this] {
        finishAs(HttpOutcome::Ending::TimedOut, err::Timeout,
            QStringLiteral("Time limit of %1 ms reached: %2 (%3 bytes of its body received)")
                .arg(limits_.totalMs)
                .arg(url_.toString())
                .arg(outcome_.received));
    });
    stallTimer_ = clock_.createTimer([this] { stallPassed(); });
}

CurlTransfer::~CurlTransfer()
{
    totalTimer_.reset();
    stallTimer_.reset();
    dropHop();
    closeDrained();
    curl_multi_cleanup(multi_);
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

void CurlTransfer::start()
{
    if (limits_.totalMs <= 0) {
        // Told from the event loop, as every outcome is.
        QTimer::singleShot(0, this, [this] {
            finishAs(HttpOutcome::Ending::TimedOut, err::Timeout,
                QStringLiteral("Time limit reached: %1").arg(url_.toString()));
        });
        return;
    }
    totalTimer_->start(limits_.totalMs);
    stallTimer_->start(limits_.stallMs);
    startHop();
}

void CurlTransfer::abort()
{
    finished_ = true;
    totalTimer_->stop();
    stallTimer_->stop();
    curlTimer_.stop();
    dropHop();
    closeDrained();
}

void CurlTransfer::startHop()
{
    inHead_ = finalHead_ = chunked_ = leftovers_ = false;
    length_.reset();
    lengths_.clear();
    location_.clear();
    transferCoding_.clear();
    contentCoding_.clear();
    headBytes_ = 0;
    headLines_ = 0;
    refusal_.reset();
    next_.reset();
    closeDrained();
    outcome_.status = 0;
    outcome_.received = 0;
    errorText_[0] = 0;

    CURL* easy = curl_easy_init();
    easy_ = easy;
    // The address as Qt's own client wrote it, a doubled "/" in its path made one.
    const QByteArray address
        = at_.toEncoded(QUrl::FullyEncoded | QUrl::NormalizePathSegments | QUrl::RemoveFragment);
    curl_easy_setopt(easy, CURLOPT_URL, address.constData());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_HTTP09_ALLOWED, 0L);
    // Redirects are looked at one by one (the same server only), never followed by curl.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Counted by the program to the close instead, so bytes past the length are refused.
    curl_easy_setopt(easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers_));
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, limits_.connectMs)));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlCallbacks::header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlCallbacks::body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlCallbacks::closeSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &CurlCallbacks::debug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    ++inCurl_;
    curl_multi_add_handle(multi_, easy);
    --inCurl_;
}

void CurlTransfer::dropHop()
{
    if (!easy_)
        return;
    ++inCurl_;
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    --inCurl_;
    easy_ = nullptr;
}

void CurlTransfer::watch(int socket, int what)
{
    Watch& w = watches_[socket];
    const auto set = [&](std::unique_ptr<QSocketNotifier>& n, QSocketNotifier::Type type,
                         bool wanted, int flag) {
        if (wanted && !n) {
            n = std::make_unique<QSocketNotifier>(qintptr(socket), type);
            connect(n.get(), &QSocketNotifier::activated, this,
                [this, socket, flag] { act(socket, flag); });
        } else if (!wanted && n) {
            // Possibly inside its own signal: it goes once the event loop is back.
            n->setEnabled(false);
            n.release()->deleteLater();
        }
    };
    const bool remove = what == CURL_POLL_REMOVE;
    set(w.read, QSocketNotifier::Read, !remove && (what & CURL_POLL_IN), CURL_CSELECT_IN);
    set(w.write, QSocketNotifier::Write, !remove && (what & CURL_POLL_OUT), CURL_CSELECT_OUT);
    if (remove)
        watches_.erase(socket);
}

int CurlTransfer::closeSocket(int socket)
{
    // The connection a body came on stays open a little longer: what follows its end is
    // looked at (watchAfterTheEnd).
    if (socket == dataSocket_ && drainSocket_ < 0) {
        drainSocket_ = socket;
        return 0;
    }
    return ::close(socket);
}

void CurlTransfer::closeDrained()
{
    if (drainer_) {
        // Possibly inside its own signal: it goes once the event loop is back.
        drainer_->setEnabled(false);
        drainer_.release()->deleteLater();
    }
    if (drainSocket_ >= 0)
        ::close(drainSocket_);
    drainSocket_ = -1;
    dataSocket_ = -1;
}

void CurlTransfer::act(int socket, int flags)
{
    if (finished_ || !easy_)
        return;
    int running = 0;
    ++inCurl_;
    actingOn_ = socket;
    curl_multi_socket_action(multi_, socket, flags, &running);
    actingOn_ = -1;
    --inCurl_;
    readMessages();
}

void CurlTransfer::readMessages()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_ && !finished_) {
            hopDone(message->data.result);
            return;
        }
    }
}

void CurlTransfer::bytesCame()
{
    if (!finished_)
        stallTimer_->start(limits_.stallMs);
}

size_t CurlTransfer::refuse(HttpOutcome::Ending ending, const QString& why)
{
    if (!refusal_)
        refusal_ = Refusal { ending, why };
    return 0; // curl ends the hop
}

size_t CurlTransfer::header(const QByteArray& raw, size_t size)
{
    bytesCame();
    headBytes_ += qint64(size);
    if (headBytes_ > kMaxHttpHeadBytes)
        return refuse(HttpOutcome::Ending::BadReply,
            QStringLiteral("its head is longer than %1 bytes").arg(kMaxHttpHeadBytes));
    if (++headLines_ > kMaxHttpHeadLines)
        return refuse(HttpOutcome::Ending::BadReply,
            QStringLiteral("its head has more than %1 lines").arg(kMaxHttpHeadLines));
    QByteArray line = raw;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);

    if (!finalHead_ && line.startsWith("HTTP/")) {
        // A status line: a head begins (an interim one's before the final one's).
        inHead_ = true;
        const QList<QByteArray> parts = line.split(' ');
        outcome_.status = parts.size() > 1 ? parts[1].toInt() : 0;
        lengths_.clear();
        location_.clear();
        transferCoding_.clear();
        contentCoding_.clear();
        return size;
    }
    if (line.isEmpty()) {
        if (!inHead_)
            return size; // the end of a chunked body's trailer
        inHead_ = false;
        if (outcome_.status >= 100 && outcome_.status < 200)
            return size; // an interim reply; the final one follows
        finalHead_ = true;
        return headDone() ? size : 0;
    }
    if (line.startsWith(' ') || line.startsWith('\t'))
        return refuse(HttpOutcome::Ending::BadReply,
            QStringLiteral("a field of its head is folded onto the next line"));
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return refuse(HttpOutcome::Ending::BadReply,
            finalHead_ ? QStringLiteral("a line after its last chunk is not a trailer field")
                       : QStringLiteral("a line of its head is not a field"));
    if (finalHead_)
        return size; // a trailer field: nothing in it is read
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length")
        lengths_ << value;
    else if (name == "transfer-encoding")
        transferCoding_ += (transferCoding_.isEmpty() ? "" : ",") + value.toLower();
    else if (name == "content-encoding")
        contentCoding_ += (contentCoding_.isEmpty() ? "" : ",") + value.toLower();
    else if (name == "location")
        location_ = value;
    return size;
}

bool CurlTransfer::headDone()
{
    const int status = outcome_.status;
    if (isRedirect(status)) {
        if (location_.isEmpty()) {
            refuse(HttpOutcome::Ending::Redirect,
                QStringLiteral("a redirect (%1) names no Location").arg(status));
            return false;
        }
        const QUrl target = at_.resolved(QUrl::fromEncoded(location_));
        outcome_.location = target.toString();
        if (!sameServer(target, at_))
            refuse(HttpOutcome::Ending::Redirect,
                QStringLiteral("a redirect to another server (%1) is not followed")
                    .arg(target.toString()));
        else if (redirects_ >= kMaxHttpRedirects)
            refuse(HttpOutcome::Ending::Redirect,
                QStringLiteral("a redirect past the %1th (to %2) is not followed")
                    .arg(kMaxHttpRedirects)
                    .arg(target.toString()));
        else
            next_ = target;
        return false;
    }
    if (status != 200) {
        refuse(HttpOutcome::Ending::Status, httpStatusError(status).description);
        return false;
    }
    if (!contentCoding_.isEmpty() && contentCoding_ != "identity") {
        refuse(HttpOutcome::Ending::BadReply,
            QStringLiteral("its body is coded (%1)").arg(QString::fromLatin1(contentCoding_)));
        return false;
    }
    if (!transferCoding_.isEmpty() && transferCoding_ != "chunked") {
        refuse(HttpOutcome::Ending::BadReply,
            QStringLiteral("a transfer coding other than chunked (%1)")
                .arg(QString::fromLatin1(transferCoding_)));
        return false;
    }
    chunked_ = !transferCoding_.isEmpty();
    for (const QByteArray& length : std::as_const(lengths_)) {
        if (!allDigits(length) || length != lengths_.first()) {
            refuse(HttpOutcome::Ending::BadReply,
                QStringLiteral("its lengths are not one number (%1)")
                    .arg(QString::fromLatin1(lengths_.join(", "))));
            return false;
        }
    }
    if (!lengths_.isEmpty()) {
        bool ok = false;
        const qint64 length = lengths_.first().toLongLong(&ok);
        if (!ok || length > limits_.maxBodyBytes) {
            refuse(HttpOutcome::Ending::BadReply,
                QStringLiteral("its body is longer than %1 bytes").arg(limits_.maxBodyBytes));
            return false;
        }
        length_ = length;
    }
    return true;
}

size_t CurlTransfer::body(const char* data, size_t size)
{
    bytesCame();
    if (!finalHead_ || outcome_.status != 200)
        return refuse(HttpOutcome::Ending::BadReply, QStringLiteral("a body before its head"));
    if (outcome_.received + qint64(size) > limits_.maxBodyBytes)
        return refuse(HttpOutcome::Ending::BadReply,
            QStringLiteral("its body is longer than %1 bytes").arg(limits_.maxBodyBytes));
    outcome_.received += qint64(size);
    if (actingOn_ >= 0)
        dataSocket_ = actingOn_;
    if (!sink_(QByteArray::fromRawData(data, qsizetype(size))))
        return refuse(HttpOutcome::Ending::NotStored, QStringLiteral("its body was not stored"));
    return size;
}

void CurlTransfer::watchAfterTheEnd()
{
    drainer_ = std::make_unique<QSocketNotifier>(qintptr(drainSocket_), QSocketNotifier::Read);
    connect(drainer_.get(), &QSocketNotifier::activated, this, [this] { drain(); });
}

bool CurlTransfer::drain()
{
    char byte = 0;
    const ssize_t n = ::recv(drainSocket_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return false; // nothing yet
    drainer_->setEnabled(false);
    if (n > 0)
        leftovers_ = true;
    judgeWhole(); // the close (or a failed connection) after the end, or bytes past it
    return true;
}

void CurlTransfer::stallPassed()
{
    if (finished_)
        return;
    if (drainer_) {
        // Silent after its last chunk without a close: nothing came past its end.
        if (!drain())
            judgeWhole();
        return;
    }
    // What is there to read is read before the silence is judged: a byte the event loop has not
    // yet handed over is no stall.
    const qint64 before = headBytes_ + outcome_.received;
    std::vector<int> readable;
    for (const auto& [socket, w] : watches_)
        if (w.read)
            readable.push_back(socket);
    for (int socket : readable)
        act(socket, CURL_CSELECT_IN);
    if (finished_ || headBytes_ + outcome_.received != before)
        return;
    if (finalHead_ && length_ && outcome_.received == *length_) {
        // The whole length came and then nothing, not even the close: nothing came past it.
        dropHop();
        judgeWhole();
        return;
    }
    finishAs(HttpOutcome::Ending::TimedOut, err::Timeout,
        QStringLiteral("No byte came for %1 ms: %2 (%3 bytes of its body received)")
            .arg(limits_.stallMs)
            .arg(url_.toString())
            .arg(outcome_.received));
}

void CurlTransfer::hopDone(int code)
{
    using Ending = HttpOutcome::Ending;
    const QString curlSays = QString::fromUtf8(
        errorText_[0] ? errorText_ : curl_easy_strerror(static_cast<CURLcode>(code)));
    dropHop();
    if (next_) {
        ++redirects_;
        at_ = *next_;
        startHop();
        return;
    }
    if (refusal_) {
        finishAs(refusal_->ending,
            refusal_->ending == Ending::NotStored ? err::FileIo : err::Network, refusal_->why);
        return;
    }
    if (code != CURLE_OK) {
        if (code == CURLE_OPERATION_TIMEDOUT && outcome_.status == 0) {
            finishAs(Ending::TimedOut, err::Timeout,
                QStringLiteral("No connection within %1 ms: %2")
                    .arg(limits_.connectMs)
                    .arg(curlSays));
        } else if ((code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_WEIRD_SERVER_REPLY)
            && outcome_.status == 0) {
            finishAs(Ending::NotHttp, err::Network,
                QStringLiteral("not an HTTP reply (%1)").arg(curlSays));
        } else if (code == CURLE_FILESIZE_EXCEEDED) {
            finishAs(Ending::BadReply, err::Network,
                QStringLiteral("its body is longer than %1 bytes").arg(limits_.maxBodyBytes));
        } else if (outcome_.status == 0) {
            finishAs(Ending::NoReply, err::Network, curlSays);
        } else if (!finalHead_) {
            finishAs(Ending::BadReply, err::Network,
                QStringLiteral("its head could not be read (%1)").arg(curlSays));
        } else {
            finishAs(Ending::BadReply, err::Network,
                QStringLiteral("its body does not end as its reply says (%1; %2 bytes received)")
                    .arg(curlSays)
                    .arg(outcome_.received));
        }
        return;
    }
    if (!finalHead_ || outcome_.status != 200) {
        finishAs(Ending::NotHttp, err::Network, QStringLiteral("no reply came whole"));
        return;
    }
    if (chunked_ && !leftovers_ && drainSocket_ >= 0) {
        // Whatever follows the last chunk before the close refuses the reply, in the same read
        // or a later one: the connection is watched until it closes or falls silent.
        watchAfterTheEnd();
        return;
    }
    judgeWhole();
}

void CurlTransfer::judgeWhole()
{
    using Ending = HttpOutcome::Ending;
    if (leftovers_) {
        finishAs(Ending::BadReply, err::Network, QStringLiteral("bytes came after its last chunk"));
        return;
    }
    if (length_ && outcome_.received < *length_) {
        finishAs(Ending::BadReply, err::Network,
            QStringLiteral("the connection closed after %1 of the %2 bytes")
                .arg(outcome_.received)
                .arg(*length_));
        return;
    }
    if (length_ && outcome_.received > *length_) {
        finishAs(Ending::BadReply, err::Network,
            QStringLiteral("%1 bytes came past its length of %2")
                .arg(outcome_.received - *length_)
                .arg(*length_));
        return;
    }
    if (limits_.wholeFile && !length_ && !chunked_) {
        finishAs(Ending::BadReply, err::Network,
            QStringLiteral("it states neither its length nor a chunked end: a body cut short "
                           "cannot be told from a whole one"));
        return;
    }
    if (limits_.wholeFile && outcome_.received == 0) {
        finishAs(Ending::BadReply, err::Network, QStringLiteral("it is empty"));
        return;
    }
    outcome_.ending = Ending::Whole;
    finish({});
}

void CurlTransfer::finishAs(HttpOutcome::Ending ending, int number, const QString& why)
{
    outcome_.ending = ending;
    QString said = why;
    if (ending == HttpOutcome::Ending::NoReply)
        said = QStringLiteral("No reply from %1: %2").arg(url_.toString(), why);
    else if (!why.contains(url_.toString()))
        said = QStringLiteral("The reply from %1 was not taken: %2").arg(url_.toString(), why);
    finish(Status::failure(number, said));
}

void CurlTransfer::finish(const Status& status)
{
    if (finished_)
        return;
    if (inCurl_ > 0) {
        // A limit that passes while curl works ends the transfer once curl is done.
        QTimer::singleShot(0, this, [this, status] { finish(status); });
        return;
    }
    abort();
    if (done_)
        done_(status, outcome_);
}

} // namespace plat
