#include "platform/curltransfer.h"

#include <QSocketNotifier>
#include <QString>

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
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

    // The names the values of a field list, in order: "gzip, chunked" is "gzip" and "chunked".
    QList<QByteArray> namesIn(const QList<QByteArray>& values)
    {
        QList<QByteArray> names;
        for (const QByteArray& value : values)
            for (const QByteArray& name : value.split(','))
                if (const QByteArray n = name.trimmed().toLower(); !n.isEmpty())
                    names << n;
        return names;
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
    static size_t body(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<CurlTransfer*>(self)->body(data, size * count);
    }
    static int connected(void* self, char*, char*, int, int)
    {
        static_cast<CurlTransfer*>(self)->connected();
        return CURL_PREREQFUNC_OK;
    }
    static int closeSocket(void* self, curl_socket_t s)
    {
        static_cast<CurlTransfer*>(self)->closing(s);
        return ::close(s);
    }
};

CurlTransfer::CurlTransfer(
    QUrl url, Limits limits, Clock& clock, Sink sink, Done done, QObject* parent)
    : QObject(parent)
    , url_(std::move(url))
    , at_(url_)
    , limits_(std::move(limits))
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
    // The body as it was sent. No connection serves a second request, and the server is told so:
    // a text that states no end then ends at the close.
    curl_slist* list = curl_slist_append(nullptr, "Accept-Encoding: identity");
    headers_ = curl_slist_append(list, "Connection: close");
    totalTimer_ = clock_.createTimer([this] {
        finishAs(Ending::TimedOut, err::Timeout,
            QStringLiteral("Time limit of %1 ms reached: %2 (%3 bytes of its body received)")
                .arg(limits_.totalMs)
                .arg(url_.toString())
                .arg(outcome_.received));
    });
    stallTimer_ = clock_.createTimer([this] { stallPassed(); });
    // On the program's clock rather than as curl's own connect timeout, which runs in real time.
    connectTimer_ = clock_.createTimer([this] {
        finishAs(Ending::TimedOut, err::Timeout,
            QStringLiteral("No connection within %1 ms: %2")
                .arg(limits_.connectMs)
                .arg(at_.toString()));
    });
}

CurlTransfer::~CurlTransfer()
{
    totalTimer_.reset();
    stallTimer_.reset();
    connectTimer_.reset();
    dropHop();
    curl_multi_cleanup(multi_);
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

void CurlTransfer::start()
{
    if (limits_.totalMs <= 0) {
        // Told from the event loop, as every outcome is.
        QTimer::singleShot(0, this, [this] {
            finishAs(Ending::TimedOut, err::Timeout,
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
    connectTimer_->stop();
    curlTimer_.stop();
    dropHop();
}

void CurlTransfer::startHop()
{
    statusLineNext_ = true;
    headEnded_ = chunked_ = reset_ = false;
    length_.reset();
    headBytes_ = 0;
    headLines_ = 0;
    refusal_.reset();
    outcome_.status = 0;
    outcome_.received = 0;
    outcome_.connected = false;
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
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers_));
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A stated length past the limit; a body without one is counted as it comes (body()).
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits_.trustedCertificates.isEmpty()) {
        const QByteArray file = limits_.trustedCertificates.toLocal8Bit();
        curl_easy_setopt(easy, CURLOPT_CAINFO, file.constData()); // curl keeps a copy
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    // A proxy's answer to the tunnel's CONNECT is the proxy's business: only the server's head
    // reaches header().
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlCallbacks::header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlCallbacks::body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlCallbacks::connected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlCallbacks::closeSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    connectTimer_->start(limits_.connectMs);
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

void CurlTransfer::act(int socket, int flags)
{
    if (finished_ || !easy_)
        return;
    int running = 0;
    ++inCurl_;
    curl_multi_socket_action(multi_, socket, flags, &running);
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

void CurlTransfer::connected()
{
    outcome_.connected = true;
    connectTimer_->stop();
}

void CurlTransfer::closing(int socket)
{
    // libcurl says a failed read and a chunk that does not read with one code; the connection's
    // own state tells a reset by the server (its RST closed it) from a connection still there.
    tcp_info info {};
    socklen_t size = sizeof info;
    if (headEnded_ && ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0
        && info.tcpi_state == TCP_CLOSE)
        reset_ = true;
}

int CurlTransfer::responseCode() const
{
    long code = 0;
    if (easy_)
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return int(code);
}

QList<QByteArray> CurlTransfer::fieldValues(const char* name) const
{
    QList<QByteArray> values;
    curl_header* field = nullptr;
    if (!easy_ || curl_easy_header(easy_, name, 0, CURLH_HEADER, -1, &field) != CURLHE_OK)
        return values;
    const size_t amount = field->amount;
    for (size_t i = 0; i < amount; ++i)
        if (curl_easy_header(easy_, name, i, CURLH_HEADER, -1, &field) == CURLHE_OK)
            values << QByteArray(field->value);
    return values;
}

size_t CurlTransfer::refuse(Ending ending, Fault fault, const QString& why)
{
    if (!refusal_)
        refusal_ = Refusal { ending, fault, why };
    return 0; // curl ends the hop
}

size_t CurlTransfer::header(const QByteArray& raw, size_t size)
{
    // libcurl reads each line; only the head's bounds and the shape of its lines are looked at
    // here, and its fields once it has ended (judgeHead). libcurl's own bounds are 100 KiB a line
    // and 300 KiB for the whole head (Debian's 7.88.1 has the latter as a security fix), none
    // on the number of lines: far more than a reply of the update server holds.
    bytesCame();
    headBytes_ += qint64(size);
    if (headBytes_ > kMaxHttpHeadBytes)
        return refuse(Ending::BadReply, Fault::Unreadable,
            QStringLiteral("its head is longer than %1 bytes").arg(kMaxHttpHeadBytes));
    if (++headLines_ > kMaxHttpHeadLines)
        return refuse(Ending::BadReply, Fault::Unreadable,
            QStringLiteral("its head has more than %1 lines").arg(kMaxHttpHeadLines));
    QByteArray line = raw;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (statusLineNext_) {
        statusLineNext_ = false;
        return size;
    }
    if (line.isEmpty()) {
        if (headEnded_)
            return size; // the end of a chunked body's trailer
        const int status = responseCode();
        if (status >= 100 && status < 200) {
            statusLineNext_ = true; // an interim reply; the final one follows
            return size;
        }
        headEnded_ = true;
        outcome_.status = status;
        if (const std::optional<Refusal> refusal = judgeHead())
            return refuse(refusal->ending, refusal->fault, refusal->why);
        return size;
    }
    if (line.startsWith(' ') || line.startsWith('\t'))
        return refuse(Ending::BadReply, Fault::Unreadable,
            QStringLiteral("a field of its head is folded onto the next line"));
    if (line.indexOf(':') <= 0)
        return refuse(Ending::BadReply, Fault::Unreadable,
            headEnded_ ? QStringLiteral("a line after its last chunk is not a trailer field")
                       : QStringLiteral("a line of its head is not a field"));
    return size;
}

std::optional<CurlTransfer::Refusal> CurlTransfer::judgeHead()
{
    const int status = outcome_.status;
    if (isRedirect(status))
        return {}; // where it points is known once its reply is over (followOrRefuse)
    if (status != 200)
        return Refusal { Ending::Status, Fault::None, httpStatusError(status).description };
    // Every field, not only the last: "gzip" then "identity" is a coded body all the same.
    const QList<QByteArray> codings = namesIn(fieldValues("Content-Encoding"));
    if (std::any_of(codings.begin(), codings.end(),
            [](const QByteArray& coding) { return coding != "identity"; }))
        return Refusal { Ending::BadReply, Fault::Coded,
            QStringLiteral("its body is coded (%1)").arg(QString::fromLatin1(codings.join(", "))) };
    const QList<QByteArray> transfer = namesIn(fieldValues("Transfer-Encoding"));
    if (!transfer.isEmpty() && transfer != QList<QByteArray> { "chunked" })
        return Refusal { Ending::BadReply, Fault::Unreadable,
            QStringLiteral("a transfer coding other than chunked (%1)")
                .arg(QString::fromLatin1(transfer.join(", "))) };
    chunked_ = !transfer.isEmpty();
    // HTTP frames a chunked body by its chunks alone, whatever length stands beside them, and so
    // does libcurl: it ends at its last chunk and is counted against the limit as it comes.
    if (chunked_)
        return {};
    // libcurl reads the first number of a field and takes the last field: two lengths leave it
    // open which bytes are the file.
    const QList<QByteArray> lengths = fieldValues("Content-Length");
    for (const QByteArray& length : lengths)
        if (!allDigits(length) || length != lengths.first())
            return Refusal { Ending::BadReply, Fault::Unreadable,
                QStringLiteral("its lengths are not one number (%1)")
                    .arg(QString::fromLatin1(lengths.join(", "))) };
    if (!lengths.isEmpty()) {
        bool ok = false;
        const qint64 length = lengths.first().toLongLong(&ok);
        if (!ok || length > limits_.maxBodyBytes)
            return Refusal { Ending::BadReply, Fault::TooLarge,
                QStringLiteral("its body is longer than %1 bytes").arg(limits_.maxBodyBytes) };
        length_ = length;
    }
    if (limits_.wholeFile && !length_)
        return Refusal { Ending::BadReply, Fault::NoStatedEnd,
            QStringLiteral("it states neither its length nor a chunked end: a body cut short "
                           "cannot be told from a whole one") };
    return {};
}

size_t CurlTransfer::body(const char* data, size_t size)
{
    bytesCame();
    if (!headEnded_)
        return refuse(
            Ending::BadReply, Fault::Unreadable, QStringLiteral("a body before its head"));
    // libcurl holds a body to a stated length that is within the limit; one without is counted,
    // this piece with it.
    if (outcome_.received + qint64(size) > limits_.maxBodyBytes)
        return refuse(Ending::BadReply, Fault::TooLarge,
            QStringLiteral("its body is longer than %1 bytes").arg(limits_.maxBodyBytes));
    outcome_.received += qint64(size);
    if (isRedirect(outcome_.status))
        return size; // a redirect's own page: nothing in it is kept
    if (!sink_(QByteArray::fromRawData(data, qsizetype(size))))
        return refuse(Ending::NotStored, Fault::None, QStringLiteral("its body was not stored"));
    return size;
}

void CurlTransfer::stallPassed()
{
    if (finished_)
        return;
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
    finishAs(Ending::TimedOut, err::Timeout,
        QStringLiteral("No byte came for %1 ms: %2 (%3 bytes of its body received)")
            .arg(limits_.stallMs)
            .arg(url_.toString())
            .arg(outcome_.received));
}

void CurlTransfer::hopDone(int code)
{
    const QString curlSays = QString::fromUtf8(
        errorText_[0] ? errorText_ : curl_easy_strerror(static_cast<CURLcode>(code)));
    if (const int status = responseCode())
        outcome_.status = status;
    char* target = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &target);
    const QByteArray redirectTo(target);
    dropHop();
    connectTimer_->stop();
    if (refusal_) {
        finishAs(refusal_->ending,
            refusal_->ending == Ending::NotStored ? err::FileIo : err::Network, refusal_->why,
            refusal_->fault);
        return;
    }
    const int status = outcome_.status;
    if (code != CURLE_OK) {
        if (code == CURLE_OPERATION_TIMEDOUT && !outcome_.connected) {
            finishAs(
                Ending::TimedOut, err::Timeout, QStringLiteral("No connection: %1").arg(curlSays));
        } else if ((code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_WEIRD_SERVER_REPLY)
            && status == 0) {
            finishAs(Ending::NotHttp, err::Network,
                QStringLiteral("not an HTTP reply (%1)").arg(curlSays));
        } else if (code == CURLE_FILESIZE_EXCEEDED) {
            finishAs(Ending::BadReply, err::Network,
                QStringLiteral("its body is longer than %1 bytes").arg(limits_.maxBodyBytes),
                Fault::TooLarge);
        } else if (status == 0) {
            finishAs(Ending::NoReply, err::Network, curlSays);
        } else if (!headEnded_) {
            finishAs(Ending::BadReply, err::Network,
                QStringLiteral("its head could not be read (%1)").arg(curlSays), Fault::Unreadable);
        } else if (code == CURLE_PARTIAL_FILE
            || (code == CURLE_RECV_ERROR && (reset_ || !chunked_))) {
            // The connection ended before the end libcurl read from the reply: closed, reset or
            // failed. A failed read of a chunked body is a cut only when the server reset the
            // connection; otherwise its chunks did not read.
            const QString ended = code == CURLE_PARTIAL_FILE
                ? QStringLiteral("the connection closed")
                : QStringLiteral("the connection failed (%1)").arg(curlSays);
            const QString where = length_
                ? QStringLiteral("after %1 of the %2 bytes").arg(outcome_.received).arg(*length_)
                : chunked_
                ? QStringLiteral("before its last chunk (%1 bytes received)").arg(outcome_.received)
                : QStringLiteral("after %1 bytes").arg(outcome_.received);
            finishAs(Ending::BadReply, err::Network, ended + QLatin1Char(' ') + where, Fault::Cut);
        } else {
            finishAs(Ending::BadReply, err::Network,
                QStringLiteral("its body does not end as its reply says (%1; %2 bytes received)")
                    .arg(curlSays)
                    .arg(outcome_.received),
                Fault::Unreadable);
        }
        return;
    }
    if (!headEnded_) {
        finishAs(Ending::NotHttp, err::Network, QStringLiteral("no reply came whole"));
        return;
    }
    if (isRedirect(status)) {
        followOrRefuse(redirectTo);
        return;
    }
    judgeWhole();
}

void CurlTransfer::followOrRefuse(const QByteArray& target)
{
    const int status = outcome_.status;
    if (target.isEmpty()) {
        finishAs(Ending::Redirect, err::Network,
            QStringLiteral("a redirect (%1) names no Location").arg(status));
        return;
    }
    // libcurl's reading of the Location, resolved against the address asked.
    const QUrl next = QUrl::fromEncoded(target);
    outcome_.location = next.toString();
    if (!sameServer(next, at_)) {
        finishAs(Ending::Redirect, err::Network,
            QStringLiteral("a redirect to another server (%1) is not followed")
                .arg(next.toString()));
    } else if (redirects_ >= kMaxHttpRedirects) {
        finishAs(Ending::Redirect, err::Network,
            QStringLiteral("a redirect past the %1th (to %2) is not followed")
                .arg(kMaxHttpRedirects)
                .arg(next.toString()));
    } else {
        ++redirects_;
        at_ = next;
        startHop();
    }
}

void CurlTransfer::judgeWhole()
{
    // libcurl ended the body at its stated end: its length or its last chunk.
    if (limits_.wholeFile && outcome_.received == 0) {
        finishAs(Ending::BadReply, err::Network, QStringLiteral("it is empty"), Fault::Empty);
        return;
    }
    outcome_.ending = Ending::Whole;
    finish({});
}

void CurlTransfer::finishAs(Ending ending, int number, const QString& why, Fault fault)
{
    outcome_.ending = ending;
    outcome_.fault = fault;
    QString said = why;
    if (ending == Ending::NoReply)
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
