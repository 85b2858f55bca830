/*
 * Runs one HTTP/1.1 GET over a socket it opens itself and reads the reply incrementally as bytes
 * arrive. connectTo opens a plain or TLS socket and wires its signals. Once the socket is
 * connected, sendRequest writes the request, and each readyRead feeds readMore, which appends to
 * in_ and calls parse, which repeats step until it must wait for bytes. step dispatches on stage_:
 * head lines, then a body bounded by a length, by chunks and a trailer, or by the connection's
 * close. Every outcome passes through finish, which calls done_ at most once; a redirect resets
 * the per-reply state and reconnects.
 */
#include "platform/httpclient.h"

#include "platform/services.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

#include <algorithm>
#include <cstring>
#include <limits>

namespace plat {

namespace {

    // The longest chunk-size line taken: a size and, rarely, an extension a server adds.
    constexpr qsizetype kMaxChunkSizeLine = 1024;

    bool isSpace(char c) { return c == ' ' || c == '\t'; }
    bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Tab is not a control byte here, so a header value or chunk extension may contain it.
    bool isControl(char c) { return (uchar(c) < 0x20 && c != '\t') || c == 0x7f; }

    // A character of a header field's name (a token).
    bool isTokenChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    }

    // Gives -1 for anything but a hexadecimal digit in either case, which is what stops the digit
    // loop in chunkSize.
    int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Gives 443 for https in any case and 80 for every other scheme.
    int defaultPort(const QUrl& url)
    {
        return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    }

    bool sameOrigin(const QUrl& a, const QUrl& b)
    {
        return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
            && a.port(defaultPort(a)) == b.port(defaultPort(b));
    }

} // namespace

HttpExchange::HttpExchange(QUrl url, qint64 maxBodyBytes, Sink sink, Done done, QObject* parent)
    : QObject(parent)
    , url_(std::move(url))
    , at_(url_)
    , maxBodyBytes_(maxBodyBytes)
    , sink_(std::move(sink))
    , done_(std::move(done))
{
}

HttpExchange::~HttpExchange() { dropSocket(); }

// Does nothing once a socket exists or the exchange has finished, so only the first call connects.
void HttpExchange::start()
{
    if (!finished_ && !socket_)
        connectTo();
}

void HttpExchange::abort()
{
    // Because finished_ is set before the socket goes, any later finish returns early and done_ is
    // never called.
    finished_ = true;
    dropSocket();
}

void HttpExchange::connectTo()
{
    const QString scheme = at_.scheme().toLower();
    const bool tls = scheme == QLatin1String("https");
    // Anything but http or https with a host finishes before a socket exists, which is how done_
    // can run inside start.
    if (!at_.isValid() || at_.host().isEmpty() || (!tls && scheme != QLatin1String("http"))) {
        finish(Status::failure(
            err::Network, QStringLiteral("Not an HTTP address: %1").arg(at_.toString())));
        return;
    }
    const auto port = quint16(at_.port(defaultPort(at_)));
    if (tls) {
#if QT_CONFIG(ssl)
        if (!QSslSocket::supportsSsl()) {
            fail(QStringLiteral("this system offers no TLS for an https address"));
            return;
        }
        // For TLS the request waits for encrypted, the end of the handshake, rather than
        // connected.
        auto* socket = new QSslSocket(this);
        socket_ = socket;
        connect(socket, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
#else
        fail(QStringLiteral("this build offers no TLS for an https address"));
        return;
#endif
    } else {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, &HttpExchange::sendRequest);
    }
    socket_->setProxy(QNetworkProxy::NoProxy);
    // Bounds what the socket buffers ahead of readMore, which also takes at most this much per
    // read.
    socket_->setReadBufferSize(kHttpReadAheadBytes);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpExchange::readMore);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpExchange::closed);
    // A remote close goes the same way as disconnected, so a body ended by the close can still
    // succeed. The error string is taken first because readMore may finish the exchange and drop
    // socket_.
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) {
            closed();
            return;
        }
        // What came before the error may be a whole reply.
        const QString why = socket_->errorString();
        readMore();
        if (!finished_)
            finish(Status::failure(err::Network, why));
    });
#if QT_CONFIG(ssl)
    if (auto* socket = qobject_cast<QSslSocket*>(socket_)) {
        socket->connectToHostEncrypted(at_.host(), port);
        return;
    }
#endif
    socket_->connectToHost(at_.host(), port);
}

void HttpExchange::sendRequest()
{
    // The target as Qt's own client wrote it.
    QUrl target = at_;
    QUrl::FormattingOptions format = QUrl::FullyEncoded | QUrl::RemoveScheme
        | QUrl::RemoveAuthority | QUrl::RemoveFragment;
    if (target.path().isEmpty())
        target.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    QByteArray host = at_.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (at_.port() != -1 && at_.port() != defaultPort(at_))
        host += ':' + QByteArray::number(at_.port());
    // The bytes as the server holds them, on a connection that ends with the reply: its close
    // is then the end of a body that states none.
    socket_->write("GET " + target.toEncoded(format) + " HTTP/1.1\r\nHost: " + host
        + "\r\nUser-Agent: Mozilla/5.0\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
}

void HttpExchange::dropSocket()
{
    if (!socket_)
        return;
    // Aborting emits the socket's signals at once; nobody here listens any more.
    socket_->disconnect(this);
    socket_->abort();
    // deleteLater rather than delete, because this can run inside the socket's own signal handler;
    // nulling socket_ ends readMore's loop.
    socket_->deleteLater();
    socket_ = nullptr;
}

void HttpExchange::readMore()
{
    // Parsing each piece before reading the next keeps in_ to what parse leaves unconsumed plus
    // one read.
    while (!finished_ && socket_ && socket_->bytesAvailable() > 0) {
        in_ += socket_->read(kHttpReadAheadBytes);
        parse();
    }
}

void HttpExchange::closed()
{
    // Bytes still buffered are parsed first, since they may complete the reply before the close is
    // judged.
    readMore();
    if (finished_)
        return;
    switch (stage_) {
    case Stage::Head:
        // No status line, no line and no pending byte means no reply at all, not a broken head.
        if (!statusLine_ && headLines_ == 0 && in_.size() == pos_)
            finish(Status::failure(
                err::Network, QStringLiteral("No HTTP reply from %1").arg(url_.toString())));
        else
            fail(QStringLiteral("it ended inside its head"));
        return;
    case Stage::Body:
        // With a Content-Length, a close before received_ reaches it is short; reaching it was
        // already handled in step.
        if (length_) {
            endedShort();
            return;
        }
        // A body that states no end ends here, and says so.
        finish({});
        return;
    // In chunks a close is never the end: the last chunk and trailer must come first.
    case Stage::ChunkSize:
    case Stage::ChunkData:
    case Stage::ChunkEnd:
    case Stage::Trailer:
        fail(QStringLiteral("it ended before its last chunk, after %1 bytes").arg(received_));
        return;
    }
}

void HttpExchange::parse()
{
    // Once it waits, consumed bytes leave the front of in_ and scanned_ shifts with them, e.g.
    // pos_ 10 and scanned_ 25 become 0 and 15.
    while (!finished_ && step()) { }
    if (finished_)
        return;
    in_.remove(0, pos_);
    scanned_ = std::max<qsizetype>(0, scanned_ - pos_);
    pos_ = 0;
}

// One step of the reading; false when it waits for more bytes (or has finished).
bool HttpExchange::step()
{
    // available is the unparsed tail; returning true asks parse for another step.
    const qsizetype available = in_.size() - pos_;
    switch (stage_) {
    case Stage::Head:
        if (!headLines(false))
            return false;
        headDone();
        return true;
    case Stage::Body:
        if (available == 0)
            return false;
        // Without a length, a piece that would pass maxBodyBytes is refused whole before any of it
        // is delivered, e.g. 90 received, a limit of 100 and 20 arriving fails.
        if (!length_) {
            if (received_ + available > maxBodyBytes_)
                tooLong();
            else
                deliver(available);
            return true;
        }
        // Delivers only what the stated length still allows; bytes beyond it stay in in_ for the
        // check below.
        deliver(std::min<qint64>(available, left_));
        if (finished_)
            return false;
        left_ = *length_ - received_;
        if (left_ == 0) {
            // The request asked the connection to close after the reply, so any byte past the
            // stated length fails.
            if (pos_ < in_.size())
                fail(QStringLiteral("it goes on past the %1 bytes it announced").arg(*length_));
            else
                bodyEnded();
        }
        return true;
    case Stage::ChunkSize:
        // True only when chunkSize moved the stage on; an unfinished line or a failure leaves it
        // in ChunkSize.
        chunkSize();
        return stage_ != Stage::ChunkSize;
    case Stage::ChunkData: {
        if (available == 0)
            return false;
        const qint64 n = std::min<qint64>(available, left_);
        deliver(n);
        left_ -= n;
        if (left_ == 0)
            stage_ = Stage::ChunkEnd;
        return true;
    }
    case Stage::ChunkEnd:
        // Each byte of the CR LF is checked as soon as it is there, so a wrong first byte fails
        // without waiting for the second.
        if (available >= 1 && in_[pos_] != '\r')
            fail(QStringLiteral("a chunk's data does not end with CR LF"));
        else if (available >= 2 && in_[pos_ + 1] != '\n')
            fail(QStringLiteral("a chunk's data does not end with CR LF"));
        if (finished_ || available < 2)
            return false;
        pos_ += 2;
        stage_ = Stage::ChunkSize;
        return true;
    case Stage::Trailer:
        if (!headLines(true))
            return false;
        // The trailer's empty line ends the reply, so any byte after it fails.
        if (pos_ < in_.size()) {
            fail(QStringLiteral("it goes on past its last chunk"));
            return false;
        }
        bodyEnded();
        return false;
    }
    return false;
}

// Reads the lines of a head (or of a chunked body's trailer) up to its empty line: true once
// that came. Each is checked against the limits as it comes, and so is a line still coming.
bool HttpExchange::headLines(bool trailer)
{
    while (!finished_) {
        // The search resumes at scanned_, so bytes searched by an earlier call without finding a
        // line end are not searched again.
        const qsizetype end = in_.indexOf('\n', std::max(pos_, scanned_));
        if (end < 0) {
            scanned_ = in_.size();
            // A line still coming counts too, so an endless line fails once headBytes_ plus the
            // pending bytes pass kMaxHttpHeadBytes, not when it ends.
            if (headBytes_ + (in_.size() - pos_) > kMaxHttpHeadBytes)
                fail(QStringLiteral("its head is longer than %1 bytes").arg(kMaxHttpHeadBytes));
            return false;
        }
        // headBytes_ and headLines_ carry over interim heads and the trailer, so the limits cover
        // all of one reply's heads together.
        headBytes_ += end + 1 - pos_;
        if (headBytes_ > kMaxHttpHeadBytes) {
            fail(QStringLiteral("its head is longer than %1 bytes").arg(kMaxHttpHeadBytes));
            return false;
        }
        if (++headLines_ > kMaxHttpHeadLines) {
            fail(QStringLiteral("its head has more than %1 lines").arg(kMaxHttpHeadLines));
            return false;
        }
        QByteArray line = in_.mid(pos_, end - pos_);
        pos_ = end + 1;
        scanned_ = pos_;
        // A bare LF ends a line as well; a CR before it is dropped.
        if (line.endsWith('\r'))
            line.chop(1);
        // An empty line before any status line is not HTTP; after one it ends the head.
        if (line.isEmpty()) {
            if (trailer || statusLine_)
                return true;
            fail(QStringLiteral("it is not HTTP"));
            return false;
        }
        if (!trailer && !statusLine_) {
            // "HTTP/1.1 200 OK": the version, a space, three digits, and a reason or nothing.
            const bool http = line.size() >= 12 && line.startsWith("HTTP/1.")
                && isDigit(line[7]) && line[8] == ' '
                && std::all_of(line.begin() + 9, line.begin() + 12, isDigit)
                && (line.size() == 12 || line[12] == ' ');
            if (!http) {
                // headLines_ counts over interim heads, so only the very first line is reported as
                // no HTTP reply at all.
                if (headLines_ == 1)
                    finish(Status::failure(err::Network,
                        QStringLiteral("No HTTP reply from %1").arg(url_.toString())));
                else
                    fail(QStringLiteral("it is not HTTP"));
                return false;
            }
            statusLine_ = true;
            // e.g. "HTTP/1.1 404 Not Found" gives 404.
            status_ = line.mid(9, 3).toInt();
            continue;
        }
        // "Name: value". A line folded onto the one before, a name that is no token or a value
        // with a control character in it is not read.
        const qsizetype colon = line.indexOf(':');
        // No colon makes colon -1 and a leading colon makes it 0, and both fail the colon > 0
        // test; a space before the colon fails the token test.
        const QByteArray name = line.left(std::max<qsizetype>(colon, 0));
        const QByteArray value = line.mid(colon + 1).trimmed();
        const bool field = colon > 0 && std::all_of(name.begin(), name.end(), isTokenChar)
            && std::none_of(value.begin(), value.end(), isControl);
        if (!field) {
            fail(QStringLiteral("it has a header line that is not a field"));
            return false;
        }
        // Trailer fields are checked but kept nowhere.
        if (!trailer)
            fields_.emplace_back(name.toLower(), value);
    }
    return false;
}

// The head has come: what the reply is, and how its body ends.
void HttpExchange::headDone()
{
    // Every element of every field of that name, in lower case; an empty element says nothing.
    const auto elements = [this](const char* name) {
        QList<QByteArray> all;
        for (const auto& [n, value] : fields_) {
            if (n != name)
                continue;
            // e.g. Transfer-Encoding fields "gzip, " and "Chunked" give gzip and chunked.
            for (const QByteArray& e : value.split(',')) {
                if (!e.trimmed().isEmpty())
                    all << e.trimmed().toLower();
            }
        }
        return all;
    };
    // After a 1xx reply another head comes on the same connection, so the status line is looked
    // for again.
    if (status_ >= 100 && status_ < 200) {
        if (status_ == 101) {
            fail(QStringLiteral("it switches to another protocol"));
            return;
        }
        // An interim reply; the real one follows.
        statusLine_ = false;
        fields_.clear();
        return;
    }
    // A redirect status without a Location goes on to the success check like any other status.
    if (status_ == 301 || status_ == 302 || status_ == 303 || status_ == 307 || status_ == 308) {
        QList<QByteArray> locations;
        for (const auto& [n, value] : fields_) {
            if (n == "location")
                locations << value;
        }
        if (locations.size() > 1) {
            fail(QStringLiteral("it names more than one place to go"));
            return;
        }
        if (locations.size() == 1) {
            follow(locations.front());
            return;
        }
    }
    if (!isSuccessStatus(status_)) {
        finish(httpStatusError(status_));
        return;
    }
    for (const QByteArray& coding : elements("content-encoding")) {
        if (coding != "identity") {
            fail(QStringLiteral("its body is encoded (%1), not as the server holds it")
                    .arg(QString::fromLatin1(coding)));
            return;
        }
    }
    const QList<QByteArray> transfer = elements("transfer-encoding");
    if (!transfer.isEmpty()) {
        // Only the single element chunked passes, e.g. "gzip, chunked" fails.
        if (transfer != QList<QByteArray> { "chunked" }) {
            fail(QStringLiteral("its body is sent as %1, not in plain chunks")
                    .arg(QString::fromLatin1(transfer.join(", "))));
            return;
        }
        chunked_ = true;
    }
    for (const QByteArray& length : elements("content-length")) {
        // At most 18 digits keeps the value within qint64. Several fields or elements must agree,
        // e.g. "10, 10" gives 10 while "10, 11" fails.
        bool digits = length.size() <= 18 && std::all_of(length.begin(), length.end(), isDigit);
        const qint64 n = digits ? length.toLongLong(&digits) : -1;
        if (!digits) {
            fail(QStringLiteral("its length is not a number"));
            return;
        }
        if (length_ && *length_ != n) {
            fail(QStringLiteral("it states two lengths, %1 and %2").arg(*length_).arg(n));
            return;
        }
        length_ = n;
    }
    // A stated length past the limit is refused before any body byte arrives, chunked or not.
    if (length_ && *length_ > maxBodyBytes_) {
        tooLong();
        return;
    }
    // A 204 ends here with no body, as stated, even if it announced a length.
    if (status_ == 204) {
        endStated_ = true;
        finish({});
        return;
    }
    if (chunked_) {
        // A length beside the chunks is held against what they bring, at their end.
        stage_ = Stage::ChunkSize;
        return;
    }
    stage_ = Stage::Body;
    // A zero length ends the body at once; without a length the body runs to the close.
    if (length_ && *length_ == 0)
        bodyEnded();
    else if (length_)
        left_ = *length_;
}

void HttpExchange::follow(const QByteArray& location)
{
    const QUrl next = at_.resolved(QUrl(QString::fromLatin1(location), QUrl::StrictMode));
    if (!next.isValid() || !sameOrigin(at_, next)) {
        fail(QStringLiteral("it redirects to another server: %1")
                .arg(QString::fromLatin1(location.left(200))));
        return;
    }
    if (++redirects_ > kMaxHttpRedirects) {
        fail(QStringLiteral("it redirects more than %1 times").arg(kMaxHttpRedirects));
        return;
    }
    // Only the reply's own state is reset. url_, redirects_ and received_ carry over, and
    // received_ is still 0 because redirects are taken before any body byte.
    dropSocket();
    at_ = next;
    in_.clear();
    pos_ = scanned_ = 0;
    stage_ = Stage::Head;
    headBytes_ = 0;
    headLines_ = 0;
    statusLine_ = false;
    fields_.clear();
    status_ = 0;
    length_.reset();
    chunked_ = false;
    connectTo();
}

void HttpExchange::deliver(qint64 n)
{
    // pos_ and received_ advance before the sink is asked, so a refusing sink finishes with that
    // piece counted.
    const QByteArray piece = in_.mid(pos_, n);
    pos_ += n;
    received_ += n;
    if (!sink_(piece))
        finish(Status::failure(
            err::FileIo, QStringLiteral("Cannot store the reply from %1").arg(url_.toString())));
}

// "1a2b", maybe an extension after a ";", then CR LF.
void HttpExchange::chunkSize()
{
    // As in headLines, the search resumes at scanned_, and a size line past kMaxChunkSizeLine
    // fails before its end arrives.
    const qsizetype end = in_.indexOf('\n', std::max(pos_, scanned_));
    if (end < 0) {
        scanned_ = in_.size();
        if (in_.size() - pos_ > kMaxChunkSizeLine)
            fail(QStringLiteral("a chunk's size line is too long"));
        return;
    }
    const QByteArray line = in_.mid(pos_, end - pos_);
    pos_ = end + 1;
    scanned_ = pos_;
    qsizetype at = 0;
    qint64 size = 0;
    // The overflow check runs before each shift, e.g. "1a" gives 26; a size too big for qint64
    // fails as too long a body.
    for (int digit = 0; at < line.size() && (digit = hexDigit(line[at])) >= 0; ++at) {
        if (size > (std::numeric_limits<qint64>::max() - 15) / 16) {
            tooLong();
            return;
        }
        size = size * 16 + digit;
    }
    const bool digits = at > 0;
    while (at < line.size() && isSpace(line[at]))
        ++at;
    const QByteArray rest = line.mid(at);
    // After the digits and spaces comes the CR alone, or a ";" extension without control bytes
    // ending in CR; "1a\n" fails.
    const bool ended = rest.endsWith('\r')
        && (rest.size() == 1 || rest.startsWith(';'))
        && std::none_of(rest.begin(), rest.end() - 1, isControl);
    if (!digits || !ended) {
        fail(QStringLiteral("a chunk's size is not hexadecimal"));
        return;
    }
    if (size == 0) {
        stage_ = Stage::Trailer;
        return;
    }
    // A chunk that would pass maxBodyBytes is refused before its data is read.
    if (received_ + size > maxBodyBytes_) {
        tooLong();
        return;
    }
    left_ = size;
    stage_ = Stage::ChunkData;
}

void HttpExchange::bodyEnded()
{
    // For a chunked body that also stated a length, this is where the two are compared.
    if (length_ && received_ > *length_) {
        fail(QStringLiteral("it goes on past the %1 bytes it announced").arg(*length_));
        return;
    }
    if (length_ && received_ < *length_) {
        endedShort();
        return;
    }
    endStated_ = true;
    finish({});
}

void HttpExchange::finish(Status outcome)
{
    if (finished_)
        return;
    finished_ = true;
    dropSocket();
    // The socket is already gone when done_ runs, and finished_ keeps a second outcome from
    // reaching it.
    if (done_)
        done_(outcome);
}

void HttpExchange::fail(const QString& why)
{
    // Messages name url_, the address as asked, not the one reached after redirects.
    finish(Status::failure(
        err::Network, QStringLiteral("The reply from %1 is refused: %2").arg(url_.toString(), why)));
}

void HttpExchange::endedShort()
{
    finish(Status::failure(err::Network,
        QStringLiteral("The reply from %1 ended after %2 of the %3 bytes it announced")
            .arg(url_.toString())
            .arg(received_)
            .arg(*length_)));
}

void HttpExchange::tooLong()
{
    finish(Status::failure(err::Network,
        QStringLiteral("The reply from %1 is longer than %2 bytes")
            .arg(url_.toString())
            .arg(maxBodyBytes_)));
}

} // namespace plat
