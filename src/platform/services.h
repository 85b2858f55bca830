#pragma once

// System services the program needs, each behind a small interface with a real Linux
// implementation and a fake that tests configure and inspect.

#include "platform/clock.h"
#include "platform/status.h"
#include "platform/text.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCoreApplication;

namespace plat {

// Is another copy of this program running on the same records? The real one holds a kernel lock
// (flock) on a file of the records folder for as long as the process lives: the kernel drops it
// when the process ends, however it ends, and it is a lock on the file itself, so every path and
// environment that reaches the folder meets the same lock. What the file holds means nothing.
// The file is readable by every account (flock needs no more), so that a copy another account
// runs on a shared program folder is met too, whoever made the file.
class SingleInstance {
public:
    enum class Outcome {
        Acquired, // this process holds the lock now
        HeldElsewhere, // another live process holds it: another copy runs on these records
        // Something other than a plain file this process can open has the lock's name (`why`
        // says what, `seen` which entry it was): a link, a folder, a pipe, a file it may not
        // read. It proves nothing; the caller moves it aside and asks again.
        NotOurs,
        Failed, // no lock file can be made there (`why`)
    };
    struct Attempt {
        Outcome outcome = Outcome::Failed;
        QString why {};
        std::optional<FileIdentity> seen {};
    };
    virtual ~SingleInstance() = default;
    // Takes the lock on `lockFile`, making the file (and its folder) when missing; a link there is
    // never followed. Asked again once held, it answers Acquired.
    virtual Attempt acquire(const QString& lockFile) = 0;
    // Whether the lock held is still on the file at the lock's name. Deleting the records folder
    // (or the file) while the program runs leaves the lock on a file no longer there, and a copy
    // started since holds the lock of a new one: a failure (err::FileIo) says so, and that the
    // folder at the name may be another copy's now.
    virtual Status stillHeld() const = 0;
};

// Opening folders and web addresses, starting other programs.
class Shell {
public:
    virtual ~Shell() = default;
    virtual Status openFolder(const QString& path) = 0;
    virtual Status openUrl(const QString& url) = 0;
    // Starts a program without waiting for it.
    virtual Status startDetached(const QString& program, const QStringList& arguments) = 0;
};

// The per-user settings store that stands in for the registry. Its file holds a few values; one
// larger than this, a link or anything but a plain file at its name is neither read nor written
// (a write is a failure).
inline constexpr qint64 kMaxSettingsBytes = 64 * 1024;
class Settings {
public:
    virtual ~Settings() = default;
    virtual Status setValue(const QString& key, const QString& name, const QString& value) = 0;
    virtual QString value(const QString& key, const QString& name) const = 0;
};

// The system's standard message box (not the skinned one): OK alone, or Yes and No. Returns true
// for OK or Yes; closing the box answers No. It opens as a fixed dialog of the window the
// learner works in (`Runtime::windowInUse`), centred on it; when no window of the program is
// shown, as a window of its own that a task bar lists, above every window, centred on the screen.
class MessageBoxes {
public:
    enum class Kind { Information, Question };
    enum class Icon { None, Information, Question };
    enum class Button { Yes, No }; // the one Enter presses
    struct Box {
        Kind kind = Kind::Information;
        QString text;
        QString title;
        Icon icon = Icon::Information;
        Button defaultButton = Button::Yes;
    };
    virtual ~MessageBoxes() = default;
    virtual bool open(const Box& box) = 0;
    // The usual boxes: the information icon with OK; the question icon with Yes and No, Yes
    // the default.
    bool show(Kind kind, const QString& text, const QString& title)
    {
        return open({ .kind = kind,
            .text = text,
            .title = title,
            .icon = kind == Kind::Question ? Icon::Question : Icon::Information });
    }
};

struct KeyboardLayout {
    QString id;
    QString description;
};

// Keyboard layouts (input methods): listed for the input-method menu and activated on the
// answer fields. On Linux the real one lists the input methods it knows, and activation is a
// hint to the input method (or nothing).
class KeyboardLayouts {
public:
    virtual ~KeyboardLayouts() = default;
    virtual std::vector<KeyboardLayout> list() const = 0;
    virtual Status activate(const QString& id) = 0;
};

struct HttpReply {
    int status = 0; // HTTP status code
    QByteArray body;
};

// The largest body a GET keeps (the update list is a few kilobytes) and the largest file a
// download writes (the module's files and the program file are a few megabytes). A server that
// sends more, or sends without end, would otherwise fill the memory or the disk.
inline constexpr qint64 kMaxReplyBytes = 1 << 20;
inline constexpr qint64 kMaxDownloadBytes = qint64(64) << 20;

// What a downloaded file must be to replace the one at its name, beyond a whole reply.
struct DownloadCheck {
    qint64 maxBytes = kMaxDownloadBytes; // the most a file of its kind holds
    // Looks at the whole body before it replaces the file; a failure refuses it. The body is
    // kept in memory for it, within maxBytes.
    std::function<Status(const QByteArray& body)> accept {};
    // Asked before each part of the body is written; false ends the transfer at once, and what
    // was written of it goes (the file it would replace stays as it was).
    std::function<bool()> stillWanted {};
};

// How an HTTP exchange ended, for a caller that names what it did not take and why.
struct HttpOutcome {
    enum class Ending {
        Whole, // a 200 whose body ended where its reply said (a text: at the close, when it
               // states no end)
        NoReply, // no connection, no trusted server, or no reply before the connection ended
        TimedOut, // the whole exchange's time limit, the connect limit, or no byte for the stall
                  // limit
        Status, // a final status other than 200: 304, 206, 404 and the rest are no whole file
        Redirect, // a redirect not followed: to another server, without a Location, one too many
        NotHttp, // a reply without a status line (HTTP/0.9) or none that reads as one
        BadReply, // refused as it came: `fault` says why
        NotStored, // the body could not be written where it was to go
        NotAccepted, // a whole body the download's check refused
    };
    // What was wrong with a reply refused as it came (BadReply).
    enum class Fault {
        None,
        // Its head or its framing does not read as HTTP: a head past its bounds, a field folded
        // or not a field, lengths that are not one number (without chunks), a transfer coding
        // other than chunked, chunks that do not read.
        Unreadable,
        Coded, // its body is coded (compressed): a content coding other than identity
        NoStatedEnd, // a file that states neither its length nor a chunked end
        Cut, // the connection ended (closed, reset, failed) before the end its body stated
        TooLarge, // its body passes the size limit, or its length says it would
        Empty, // a file of no bytes
    };
    Ending ending = Ending::NoReply;
    Fault fault = Fault::None;
    int status = 0; // the status of the last reply whose head came; 0 when none did
    qint64 received = 0; // the body bytes of the last reply that came
    QString location {}; // Redirect: where it pointed, resolved; empty when it named nowhere
    // The last connection asked for was made (its TLS and a proxy's tunnel included): false
    // with NoReply or TimedOut, the server was never reached.
    bool connected = false;

    // A 200 came: a failure then is its body refused (or not stored), not the server's silence.
    bool replied() const { return status == 200; }
};

// The most a reply's head may hold (its status line, fields and empty line, of every head an
// interim 1xx reply adds; a chunked body's trailer counts alike). Real servers send a few
// hundred bytes in a dozen lines.
inline constexpr qint64 kMaxHttpHeadBytes = 64 * 1024;
inline constexpr int kMaxHttpHeadLines = 128;
// Redirects followed for one GET, each to the same scheme, host and port.
inline constexpr int kMaxHttpRedirects = 10;
// The usual connect and stall limits: a server that takes a connection and then sends nothing
// for this long is given up, while a slow file that keeps coming arrives.
inline constexpr int kHttpConnectLimitMs = 10000;
inline constexpr int kHttpStallLimitMs = 20000;

// HTTP (and HTTPS, verified against the system's certificates, the server's name included),
// the real one over libcurl (curltransfer.h), through the proxy the environment names
// (http_proxy, no_proxy). Every call but send waits with a time limit in a local event loop,
// where window events (and timers) keep being processed, so the windows stay painted and their
// clocks keep running during a slow reply.
//
// What is taken: a 200 with a body as it was sent (Accept-Encoding identity asked, any coding
// but identity refused in any of its fields), ending exactly where its reply says, as libcurl
// reads it: at its Content-Length (every one alike) or at its last chunk (a length beside chunks
// is no part of the framing, as in HTTP). What a server sends after that end is not part of the
// reply and is not read, so nothing waits for the close. A body that ends before it (the
// connection closed, reset or failed) is refused as cut, as is one past the size limit.
// Redirects are followed on the same scheme, host and port, kMaxHttpRedirects at most. A
// connection must be made within connectLimitMs and a byte must come every stallLimitMs, besides
// the call's own time limit.
class Http {
public:
    virtual ~Http() = default;
    // A GET. Anything but a whole reply is a failure (err::Timeout for a time limit, err::Network
    // for the rest), within maxReplyBytes; a body that states no end is read to the close.
    // Time limits are in milliseconds.
    virtual Result<HttpReply> get(const QUrl& url, int timeoutMs) = 0;
    // Downloads to a file: into a temporary file beside it, renamed over `path` only after a
    // whole reply of at most maxDownloadBytes (and `check.maxBytes`) that `check.accept` takes;
    // a failure leaves an existing file whole. Whole here also means not empty and with a stated
    // end (a body that merely stops when the connection closes cannot be told from one cut
    // short). When `outcome` is given it tells how the exchange ended.
    virtual Status download(const QUrl& url, const QString& path, int timeoutMs,
        const DownloadCheck& check = {}, HttpOutcome* outcome = nullptr)
        = 0;
    // A GET whose reply nobody waits for: it starts and returns at once, without running any
    // events; the body is read and dropped as it comes, never kept, and the request is aborted
    // at the limit or once the body passes maxReplyBytes.
    virtual void send(const QUrl& url, int timeoutMs) = 0;

    qint64 maxReplyBytes = kMaxReplyBytes;
    qint64 maxDownloadBytes = kMaxDownloadBytes;
    int connectLimitMs = kHttpConnectLimitMs;
    int stallLimitMs = kHttpStallLimitMs;
    // The clock the time, stall and connect limits run on; none is the real one. Tests give a
    // virtual clock, so a limit passes when they say and never because the machine is slow.
    Clock* timeLimitClock = nullptr;
    // The certificates an https server must be signed by (a PEM file); empty: the system's.
    // Tests give a certificate authority of their own.
    QString trustedCertificates {};
};

// The operating system's version as "major.minor", or "Unknown".
QString osVersion();

struct Services {
    std::unique_ptr<SingleInstance> singleInstance;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<KeyboardLayouts> keyboardLayouts;
    std::unique_ptr<Http> http;
    std::unique_ptr<MessageBoxes> messageBoxes;
};

// A reply status outside 2xx, as both the real and the fake service report it.
bool isSuccessStatus(int status);
Error httpStatusError(int status);

// Qt's own Chinese texts for the standard dialogs (是/否/确定/取消); false when they are not
// installed (scripts/install-deps installs them).
bool installStandardTranslation(QCoreApplication& app);

// The real services. `settingsFile` is the INI file that stands in for the registry.
Services makeRealServices(const QString& settingsFile);

} // namespace plat
