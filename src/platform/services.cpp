#include "platform/services.h"

#include "platform/curltransfer.h"
#include "platform/dialogwindow.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/surface.h"
#include "platform/text.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShowEvent>
#include <QStyle>
#include <QSysInfo>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace plat {

namespace {

    // Single instance -----------------------------------------------------------------------

    class RealSingleInstance : public SingleInstance {
    public:
        RealSingleInstance() = default;
        RealSingleInstance(const RealSingleInstance&) = delete;
        RealSingleInstance& operator=(const RealSingleInstance&) = delete;
        ~RealSingleInstance() override
        {
            if (fd_ >= 0)
                ::close(fd_);
        }

        Attempt acquire(const QString& lockFile) override
        {
            if (fd_ >= 0)
                return { Outcome::Acquired };
            // Another copy starting at the same moment may make the file between the looks;
            // a few turns settle it.
            Attempt attempt;
            for (int turn = 0; turn < 3; ++turn) {
                attempt = tryOnce(QFile::encodeName(lockFile));
                if (attempt.outcome != Outcome::Failed || !attempt.why.isEmpty())
                    return attempt;
            }
            return { Outcome::Failed, QStringLiteral("the lock file keeps changing") };
        }

        Status stillHeld() const override
        {
            const QString lockFile = QFile::decodeName(path_);
            if (fd_ < 0)
                return Status::failure(err::FileIo, lockFile + QStringLiteral(": not held"));
            struct stat held { };
            struct stat now { };
            if (::fstat(fd_, &held) != 0 || ::lstat(path_.constData(), &now) != 0)
                return Status::failure(err::FileIo,
                    lockFile + QStringLiteral(": the locked file is gone (") + lockErrnoText(errno)
                        + QStringLiteral("); its folder was deleted or replaced"));
            if (now.st_dev != held.st_dev || now.st_ino != held.st_ino)
                return Status::failure(err::FileIo,
                    lockFile
                        + QStringLiteral(": another file has the lock's name now; its folder "
                                         "was deleted or replaced"));
            return {};
        }

    private:
        static QString lockErrnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }
        static Attempt notOurs(const QString& why, const struct stat& seen)
        {
            return { Outcome::NotOurs, why,
                FileIdentity { quint64(seen.st_dev), quint64(seen.st_ino) } };
        }

        // One look: Failed with an empty `why` asks for another turn.
        Attempt tryOnce(const QByteArray& path)
        {
            const QString folder = QFileInfo(QFile::decodeName(path)).path();
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) {
                // The records folder is new: its entry must last, or the records made in it
                // may go with it at a power cut.
                if (const Status synced = syncFolder(QFileInfo(folder).path()); !synced)
                    return { Outcome::Failed, synced.error().description };
            } else if (errno != EEXIST) {
                return { Outcome::Failed, lockErrnoText(errno) };
            }
            struct stat seen { };
            bool made = false;
            int fd = -1;
            // Opened for reading only: the lock needs no more, and a file made read only, or by
            // another account, still serves. Never through a link, never waiting on a pipe, and
            // closed at every program this one starts (the outside updater must not inherit the
            // lock).
            constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            if (::lstat(path.constData(), &seen) == 0) {
                if (S_ISLNK(seen.st_mode))
                    return notOurs(QStringLiteral("a link, not a plain file (not followed)"), seen);
                if (S_ISDIR(seen.st_mode))
                    return notOurs(QStringLiteral("a folder"), seen);
                if (!S_ISREG(seen.st_mode))
                    return notOurs(QStringLiteral("not a regular file"), seen);
                fd = ::open(path.constData(), flags);
                if (fd < 0 && errno == ENOENT)
                    return {}; // gone since the look
                if (fd < 0)
                    return notOurs(
                        QStringLiteral("cannot be opened: ") + lockErrnoText(errno), seen);
            } else if (errno == ENOENT) {
                fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, 0644);
                if (fd < 0 && errno == EEXIST)
                    return {}; // made by another copy since the look
                if (fd < 0)
                    return { Outcome::Failed, lockErrnoText(errno) };
                made = true;
            } else {
                return { Outcome::Failed, lockErrnoText(errno) };
            }
            // What was opened is what was looked at: a plain file.
            struct stat opened { };
            if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)
                || (!made && (opened.st_ino != seen.st_ino || opened.st_dev != seen.st_dev))) {
                ::close(fd);
                return {};
            }
            // Readable by every account, whatever the umask: another account's copy must be
            // able to test the lock, or it would take this live lock for a stray file. A file
            // of another account stays as that account made it.
            constexpr mode_t readable = S_IRUSR | S_IRGRP | S_IROTH;
            if (opened.st_uid == ::geteuid() && (opened.st_mode & readable) != readable)
                (void)::fchmod(fd, (opened.st_mode & 07777) | readable);
            int locked = -1;
            do
                locked = ::flock(fd, LOCK_EX | LOCK_NB);
            while (locked != 0 && errno == EINTR);
            if (locked != 0) {
                const int e = errno;
                ::close(fd);
                if (e == EWOULDBLOCK)
                    return { Outcome::HeldElsewhere };
                return { Outcome::Failed, lockErrnoText(e) };
            }
            // The name must still be the file locked: one renamed away meanwhile locks nothing.
            struct stat now { };
            if (::lstat(path.constData(), &now) != 0 || now.st_ino != opened.st_ino
                || now.st_dev != opened.st_dev) {
                ::close(fd);
                return {};
            }
            fd_ = fd;
            path_ = path;
            return { Outcome::Acquired };
        }

        int fd_ = -1; // open for the whole run: closing it would drop the lock
        QByteArray path_ {}; // the lock's name
    };

    // Shell ---------------------------------------------------------------------------------

    class RealShell : public Shell {
    public:
        Status openFolder(const QString& path) override
        {
            const QString folder = resolvePath(path);
            if (!QFileInfo(folder).isDir())
                return Status::failure(
                    err::PathNotFound, QStringLiteral("Path not found: %1").arg(path));
            if (!QDesktopServices::openUrl(
                    QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath())))
                return Status::failure(
                    err::FileIo, QStringLiteral("Cannot open folder %1").arg(path));
            return {};
        }

        Status openUrl(const QString& url) override
        {
            // Addresses come from downloaded data; only web and mail addresses are handed to the
            // desktop, never local files or other schemes that could start programs.
            const QUrl address = QUrl::fromUserInput(url.trimmed());
            const QString scheme = address.scheme().toLower();
            if (!address.isValid()
                || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                    && scheme != QLatin1String("mailto")))
                return Status::failure(
                    err::InvalidProperty, QStringLiteral("Not a web address: %1").arg(url));
            if (!QDesktopServices::openUrl(address))
                return Status::failure(err::FileIo, QStringLiteral("Cannot open %1").arg(url));
            return {};
        }

        Status startDetached(const QString& program, const QStringList& arguments) override
        {
            if (program.isEmpty() || !QProcess::startDetached(resolvePath(program), arguments))
                return Status::failure(
                    err::FileNotFound, QStringLiteral("Cannot start %1").arg(program));
            return {};
        }
    };

    // Settings ------------------------------------------------------------------------------

    // Keys arrive registry style ("Software\Name"). Each part becomes an INI group; characters
    // QSettings would read as separators are escaped so a name can never reach another group.
    QString escapeSegment(QString segment)
    {
        return segment.replace(QLatin1Char('%'), QLatin1String("%25"))
            .replace(QLatin1Char('/'), QLatin1String("%2F"))
            .replace(QLatin1Char('\\'), QLatin1String("%5C"));
    }

    QString settingsPath(const QString& key, const QString& name)
    {
        QStringList parts;
        for (const QString& part :
            key.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts))
            parts << escapeSegment(part);
        parts << escapeSegment(name);
        return parts.join(QLatin1Char('/'));
    }

    class RealSettings : public Settings {
    public:
        explicit RealSettings(QString file)
            : file(std::move(file))
        {
        }

        Status setValue(const QString& key, const QString& name, const QString& value) override
        {
            if (name.isEmpty())
                return Status::failure(err::InvalidProperty, QStringLiteral("Empty setting name"));
            // QSettings reads the file whole and writes it through a link; a pipe would hold
            // the program for ever.
            if (Status usable = usableFile(); !usable)
                return usable;
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(settingsPath(key, name), value);
            settings.sync();
            if (settings.status() != QSettings::NoError)
                return Status::failure(
                    err::FileIo, QStringLiteral("Cannot write settings file %1").arg(file));
            return {};
        }

        QString value(const QString& key, const QString& name) const override
        {
            if (name.isEmpty() || !usableFile())
                return {};
            QSettings settings(file, QSettings::IniFormat);
            return settings.value(settingsPath(key, name)).toString();
        }

    private:
        // A few values under one key: nothing at the name yet, or a plain file of their size.
        Status usableFile() const
        {
            if (Status plain = plainFileOrNothingAt(file); !plain)
                return plain;
            if (QFileInfo(file).size() > kMaxSettingsBytes)
                return Status::failure(err::FileIo,
                    QStringLiteral("Settings file %1 is larger than %2 bytes")
                        .arg(file)
                        .arg(kMaxSettingsBytes));
            return {};
        }

        QString file {};
    };

    // Keyboard layouts ----------------------------------------------------------------------

    class RealKeyboardLayouts : public KeyboardLayouts {
    public:
        std::vector<KeyboardLayout> list() const override
        {
            std::vector<KeyboardLayout> layouts;
            auto add = [&layouts](QLocale locale) {
                // The C locale names no language: its keyboard is the plain US one.
                if (locale.language() == QLocale::C)
                    locale = QLocale(QLocale::English, QLocale::UnitedStates);
                const QString id = locale.name();
                for (const KeyboardLayout& known : layouts) {
                    if (known.id == id)
                        return;
                }
                // A plain English keyboard has no input method, so no description (the menu
                // names it 英语（美国）); any other is named in its own language and territory.
                QString description;
                if (locale.language() != QLocale::English) {
                    description = locale.nativeLanguageName();
                    if (description.isEmpty())
                        description = QLocale::languageToString(locale.language());
                    const QString territory = locale.nativeTerritoryName();
                    if (!territory.isEmpty())
                        description += QStringLiteral(" (%1)").arg(territory);
                }
                layouts.push_back({ id, description });
            };
            if (qGuiApp && QGuiApplication::inputMethod())
                add(QGuiApplication::inputMethod()->locale());
            add(QLocale::system());
            return layouts;
        }

        Status activate(const QString& id) override
        {
            // Linux offers no call to switch the input method; a listed layout is already the
            // active one, so there is nothing more to do than to accept it.
            for (const KeyboardLayout& layout : list()) {
                if (layout.id == id)
                    return {};
            }
            return Status::failure(
                err::InvalidProperty, QStringLiteral("Unknown keyboard layout %1").arg(id));
        }
    };

    // HTTP ----------------------------------------------------------------------------------

    bool isHttpAddress(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        return url.isValid()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    }

    // Over libcurl (curltransfer.h), which reads the replies; the rules of what is taken are
    // the transfer's.
    class RealHttp : public Http {
    public:
        void send(const QUrl& url, int timeoutMs) override
        {
            if (!isHttpAddress(url) || timeoutMs <= 0)
                return;
            // Nobody reads the reply: its body is dropped as it comes, within the limit; the
            // transfer goes at its end, the time limit included.
            // The service owns what is still on its way when it goes.
            auto* transfer = new CurlTransfer(
                url, limitsOf(timeoutMs, maxReplyBytes, false), limitClock(),
                [](const QByteArray&) { return true; }, {}, &sent_);
            transfer->setDone(
                [transfer](const Status&, const HttpOutcome&) { transfer->deleteLater(); });
            transfer->start();
        }

        Result<HttpReply> get(const QUrl& url, int timeoutMs) override
        {
            HttpReply result;
            HttpOutcome outcome;
            Status status = fetch(
                url, limitsOf(timeoutMs, maxReplyBytes, false),
                [&result](const QByteArray& bytes) {
                    result.body += bytes;
                    return true;
                },
                outcome);
            result.status = outcome.status;
            if (!status)
                return status.error();
            return result;
        }

        Status download(const QUrl& url, const QString& path, int timeoutMs,
            const DownloadCheck& check, HttpOutcome* outcome) override
        {
            HttpOutcome ended;
            Status status = downloadTo(url, path, timeoutMs, check, ended);
            if (outcome)
                *outcome = ended;
            return status;
        }

    private:
        Status downloadTo(const QUrl& url, const QString& path, int timeoutMs,
            const DownloadCheck& check, HttpOutcome& outcome)
        {
            // The atomic save's own temporary file, so a download cut short leaves only what a
            // start removes; like any save it replaces only a plain file or a free name.
            FileReplacement file(resolvePath(path));
            if (Status opened = file.open(); !opened) {
                outcome.ending = HttpOutcome::Ending::NotStored;
                return opened;
            }
            QByteArray body;
            QString notWritten;
            Status status = fetch(
                url, limitsOf(timeoutMs, std::min(maxDownloadBytes, check.maxBytes), true),
                [&](const QByteArray& bytes) {
                    if (check.stillWanted && !check.stillWanted())
                        return false;
                    if (check.accept)
                        body += bytes;
                    return file.write(bytes);
                },
                outcome);
            if (!status)
                return status;
            if (check.accept)
                if (Status accepted = check.accept(body); !accepted) {
                    outcome.ending = HttpOutcome::Ending::NotAccepted;
                    return accepted;
                }
            if (Status committed = file.commit(); !committed) {
                outcome.ending = HttpOutcome::Ending::NotStored;
                return committed;
            }
            return {};
        }

        CurlTransfer::Limits limitsOf(int timeoutMs, qint64 maxBytes, bool wholeFile) const
        {
            return { maxBytes, timeoutMs, connectLimitMs, stallLimitMs, wholeFile,
                trustedCertificates };
        }

        Clock& limitClock() { return timeLimitClock ? *timeLimitClock : realClock_; }

        // Sends a GET and waits for it in a local event loop, so windows and timers keep working
        // meanwhile. `consume` takes the body as it arrives and returns false when it cannot
        // store it, which ends the transfer as a failure.
        Status fetch(const QUrl& url, const CurlTransfer::Limits& limits,
            const CurlTransfer::Sink& consume, HttpOutcome& outcome)
        {
            if (!isHttpAddress(url)) {
                outcome.ending = HttpOutcome::Ending::NoReply;
                return Status::failure(
                    err::Network, QStringLiteral("Not an HTTP address: %1").arg(url.toString()));
            }
            QEventLoop loop;
            std::optional<Status> ended;
            CurlTransfer transfer(
                url, limits, limitClock(), consume, [&](const Status& s, const HttpOutcome& o) {
                    ended = s;
                    outcome = o;
                    loop.quit();
                });
            transfer.start();
            if (!ended)
                loop.exec();
            return *ended;
        }

        RealClock realClock_ {};
        QObject sent_ {}; // the parent of the reports' transfers
    };

} // namespace

bool isSuccessStatus(int status) { return status >= 200 && status <= 299; }

Error httpStatusError(int status)
{
    return Error { err::Network, QStringLiteral("HTTP status %1").arg(status) };
}

QString osVersion()
{
    static const QRegularExpression majorMinor(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = majorMinor.match(QSysInfo::kernelVersion());
    if (!match.hasMatch())
        return QStringLiteral("Unknown");
    return match.captured(1) + QLatin1Char('.') + match.captured(2);
}

namespace {

    // The window a message box serves, as the runtime of the program's windows says.
    QWidget* windowInUse()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<Surface*>(modal))
            return modal; // a standard dialog over the forms
        QList<QWidget*> windows { modal, QApplication::activeWindow() };
        windows += QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            auto* surface = qobject_cast<Surface*>(w);
            if (!surface || !surface->container())
                continue;
            if (Form* f = surface->container()->form().runtime().windowInUse())
                return f->hWnd();
            break;
        }
        return QApplication::activeWindow();
    }

    // Keeps a standard dialog shown and where it was placed: minimised while it blocks, it
    // would leave every window of the program dead; maximised or made full screen (a window
    // manager may offer that, one size or not), its few lines would sit in a corner of the
    // screen. Both are undone.
    class KeepPlaced : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w)
                return false;
            constexpr Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
            // Its place, while it has its own size: a geometry of another size is a grown state
            // about to be undone (the state may come after the geometry).
            const auto notePlace = [this, w, grown] {
                if (!(w->windowState() & (grown | Qt::WindowMinimized))
                    && w->size() == w->minimumSize())
                    placed_ = w->geometry();
            };
            switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                notePlace();
                break;
            case QEvent::WindowStateChange:
                // Back from a minimise, where the manager put it back: its move may have come
                // while the window was still minimised.
                notePlace();
                if (w->isMinimized()) {
                    restoreMinimisedDialog(*w, w, {}, [w] { w->activateWindow(); });
                } else if (w->windowState() & grown) {
                    // Once the event that grew it is over.
                    QTimer::singleShot(0, w, [this, w, grown] {
                        if (!(w->windowState() & grown))
                            return;
                        w->setWindowState(w->windowState() & ~grown);
                        if (placed_.isValid())
                            w->setGeometry(placed_);
                    });
                }
                break;
            default:
                break;
            }
            return false;
        }

    private:
        QRect placed_;
    };

    // Keeps a window in front of every other, holding the keyboard, where no window manager
    // keeps it there by its state: whenever another window (of any program) comes to cover it
    // or takes the keyboard, as a window does that shows, it raises itself and takes the keyboard
    // back.
    class StayInFront : public QObject, public QAbstractNativeEventFilter {
    public:
        explicit StayInFront(QWidget& window)
            : QObject(&window)
            , window_(window)
        {
            QCoreApplication::instance()->installNativeEventFilter(this);
            window.installEventFilter(this);
        }
        ~StayInFront() override
        {
            if (auto* app = QCoreApplication::instance())
                app->removeNativeEventFilter(this);
        }
        // Once the window exists: the X server then tells it when it is covered.
        void watch()
        {
            const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* c = x11 ? x11->connection() : nullptr;
            if (!c)
                return;
            id_ = xcb_window_t(window_.winId());
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> now(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id_), nullptr),
                &std::free);
            if (!now)
                return;
            // Added to the events the platform asks for itself.
            const uint32_t mask = now->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
            xcb_change_window_attributes(c, id_, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            if (eventType != "xcb_generic_event_t")
                return false;
            const auto* e = static_cast<const xcb_generic_event_t*>(message);
            if ((e->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
                return false;
            const auto* v = reinterpret_cast<const xcb_visibility_notify_event_t*>(e);
            if (v->window == id_ && v->state != XCB_VISIBILITY_UNOBSCURED)
                comeBackSoon();
            return false;
        }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == &window_ && e->type() == QEvent::WindowDeactivate)
                comeBackSoon();
            return false;
        }

    private:
        // Once the event is over.
        void comeBackSoon()
        {
            QTimer::singleShot(0, this, [this] {
                if (!window_.isVisible())
                    return;
                window_.raise();
                window_.activateWindow();
            });
        }

        QWidget& window_;
        xcb_window_t id_ = XCB_WINDOW_NONE;
    };

    // The box of a program none of whose windows is shown (a second copy says it is not
    // starting): a normal window of its own, which a task bar lists, above every window (the box
    // centres itself on the screen and takes the keyboard as it shows). A dialog of no window
    // would be taken by the platform as transient for a hidden window of the program, which
    // window managers left below the other copy's windows.
    void makeStandaloneWindow(QWidget& box)
    {
        box.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    }

    // What a window manager's frame may add to a box, kept free when a box is fitted into the
    // work area: the tallest title bars and borders of the common managers, with room to spare.
    constexpr QSize kFrameAllowance(16, 64);

    // Centred on the window it serves (on the screen when it serves none) once it has its size,
    // which the box takes for its texts only as it is shown (the platform's own placing used the
    // size before). A text too long for the screen's work area scrolls inside the box.
    class CentredMessageBox : public QMessageBox {
    public:
        explicit CentredMessageBox(QWidget* over)
            : QMessageBox(over)
            , over_(over)
            , standalone_(!over)
        {
        }

    protected:
        void showEvent(QShowEvent* e) override
        {
            QMessageBox::showEvent(e);
            if (e->spontaneous() || (!over_ && !standalone_))
                return;
            const QScreen* screen = (standalone_ ? this : over_.data())->screen();
            const QRect area = screen ? screen->availableGeometry()
                : standalone_         ? QRect()
                                      : frameRect(*over_->window());
            // A box of its own is centred on the screen, as the windows are, and only kept clear
            // of the panels; the work area's own middle would sit half a panel off theirs.
            const QRect middle = screen ? screen->geometry() : area;
            if (screen)
                scrollLongText(area.size() - kFrameAllowance);
            if (standalone_) {
                if (!stayInFront_ && !windowManagerRuns()) {
                    stayInFront_ = new StayInFront(*this);
                    stayInFront_->watch();
                }
                activateWindow();
            }
            // The size it has just taken. Not read again when the frame is told: size() follows
            // what the X server reports, which under a window manager can lag behind the box's
            // own requests (openbox answers the frame query with the window's size from before
            // the show), and a box centred by that size landed well off the middle.
            const QSize client = size();
            // The served window is read as the box is placed: shown just before the box, it may
            // not have its frame yet.
            placeDialog(*this, standalone_ ? nullptr : over_->window(),
                [this, client, area, middle](const QMargins& frame) {
                    if (!standalone_ && !over_)
                        return;
                    const QRect over = standalone_ ? middle : frameRect(*over_->window());
                    setGeometry(centredDialogRect(client, frame, over, area));
                });
        }

    private:
        // A box larger than `room` (the update's notice, listing many files it did not take)
        // would put its button off the screen: its text goes into a scroll area that leaves the
        // box within `room`, the buttons below it.
        void scrollLongText(const QSize& room)
        {
            auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            auto* grid = qobject_cast<QGridLayout*>(layout());
            if (scroll_ || !label || !grid
                || (height() <= room.height() && width() <= room.width()))
                return;
            int row = 0, column = 0, rows = 1, columns = 1;
            grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
            const QSize text(label->width()
                    + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                    - std::max(0, width() - room.width()),
                label->height() - std::max(0, height() - room.height()));
            grid->removeWidget(label);
            scroll_ = new QScrollArea(this);
            scroll_->setObjectName(QStringLiteral("ksxt_msgbox_scroll"));
            scroll_->setFrameShape(QFrame::NoFrame);
            scroll_->setWidgetResizable(true);
            // The keyboard stays with the buttons: Enter still presses the default one.
            scroll_->setFocusPolicy(Qt::NoFocus);
            scroll_->setWidget(label);
            scroll_->viewport()->setAutoFillBackground(false);
            label->setAutoFillBackground(false);
            scroll_->setFixedSize(text);
            grid->addWidget(scroll_, row, column, rows, columns);
            scroll_->show(); // now: the layout would show it only once this event is over
            // The box takes its size again, for the scroll area's.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &request);
        }

        QPointer<QWidget> over_;
        bool standalone_ = false;
        StayInFront* stayInFront_ = nullptr; // a child
        QScrollArea* scroll_ = nullptr; // a child, when the text scrolls
    };

}

class RealMessageBoxes : public MessageBoxes {
public:
    bool open(const Box& b) override
    {
        // A dialog of the window the learner works in, centred on it; over a top-most one (a
        // notice, the question panel) it must stand above it too, or it could not be read.
        QWidget* over = windowInUse();
        // On the heap: a box whose window goes while it is open goes with it.
        QPointer<QMessageBox> box = new CentredMessageBox(over);
        if (over)
            makeDialogWindow(
                *box, over, false, over->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        else
            makeStandaloneWindow(*box);
        box->installEventFilter(new KeepPlaced(box));
        box->setWindowTitle(b.title);
        box->setText(b.text);
        switch (b.icon) {
        case Icon::None:
            box->setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box->setIcon(QMessageBox::Information);
            break;
        case Icon::Question:
            box->setIcon(QMessageBox::Question);
            break;
        }
        if (b.kind == Kind::Question) {
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(
                b.defaultButton == Button::No ? QMessageBox::No : QMessageBox::Yes);
            box->setEscapeButton(QMessageBox::No);
        } else {
            box->setStandardButtons(QMessageBox::Ok);
            box->setDefaultButton(QMessageBox::Ok);
        }
        const int answer = box->exec();
        delete box.data();
        return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
    }
};

bool installStandardTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

Services makeRealServices(const QString& settingsFile)
{
    Services services;
    services.singleInstance = std::make_unique<RealSingleInstance>();
    services.shell = std::make_unique<RealShell>();
    services.settings = std::make_unique<RealSettings>(settingsFile);
    services.keyboardLayouts = std::make_unique<RealKeyboardLayouts>();
    services.http = std::make_unique<RealHttp>();
    services.messageBoxes = std::make_unique<RealMessageBoxes>();
    return services;
}

} // namespace plat
