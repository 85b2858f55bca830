#pragma once

// What the real-window tests (RealDisplay.*) share: real X input through xdotool, what the X
// server and the window manager say about a window, and a window manager's close request. The
// tests run without a window manager and under openbox, xfwm4 and IceWM (tests/realdisplay.sh),
// which sets KSXT_WINDOW_MANAGER. A busy machine answers late: a test waits, with a deadline,
// for what it expects (waitUntil), or where it expects nothing to happen, for the desktop to have
// handled what came before (syncWithDesktop), never a fixed time.

#include "platform/controls.h"
#include "platform/form.h"
#include "support/headless.h"
#include "support/testsupport.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QMessageBox>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#define SKIP_WITHOUT_DISPLAY()                                                                     \
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))                                  \
    GTEST_SKIP() << "needs a display (QT_QPA_PLATFORM=xcb)"

namespace testsupport::desktop {

inline QString windowManager() { return QString::fromLocal8Bit(qgetenv("KSXT_WINDOW_MANAGER")); }
inline bool underWindowManager()
{
    return !windowManager().isEmpty() && windowManager() != QStringLiteral("none");
}
// For file names of screenshots.
inline QString windowManagerName()
{
    return underWindowManager() ? windowManager() : QStringLiteral("nowm");
}

// How long a test waits for what it expects of the X server, the window manager or the program
// (a busy machine is slow, a wrong answer never comes): a condition not met by then fails.
constexpr int kDeadlineMs = 20000;

// Handles Qt's and the X server's events for a short while.
inline void handleEventsAWhile()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
}

// A waited-for condition: a bool, or an assertion result that says what was seen.
inline ::testing::AssertionResult asResult(bool met)
{
    return met ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
}
inline ::testing::AssertionResult asResult(::testing::AssertionResult met) { return met; }

// Waits, handling events, until `check` holds, for at most `deadlineMs`: what the program asks of
// the X server reaches it, and under a window manager is answered, only later. Fails with what
// the check saw last.
template <typename Check>
::testing::AssertionResult waitUntil(Check&& check, int deadlineMs = kDeadlineMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        ::testing::AssertionResult seen = asResult(check());
        if (seen)
            return seen;
        if (waited.elapsed() >= deadlineMs) {
            ::testing::AssertionResult late = ::testing::AssertionFailure();
            late << "not within " << deadlineMs / 1000 << " s";
            if (*seen.message())
                late << "; last seen: " << seen.message();
            return late;
        }
        handleEventsAWhile();
    }
}

// Values as a failure tells them (the geometry's in testsupport.h).
using testsupport::shown;
inline std::string shown(const QString& s) { return '"' + s.toStdString() + '"'; }
inline std::string shown(const QStringList& l) { return shown(l.join(u' ')); }
template <typename T> std::string shown(const T& v) { return ::testing::PrintToString(v); }

// Waits until `read()` gives `expected`; a failure names what it gave last.
template <typename Read, typename T>
::testing::AssertionResult waitFor(Read&& read, const T& expected, int deadlineMs = kDeadlineMs)
{
    return waitUntil(
        [&]() -> ::testing::AssertionResult {
            const auto seen = read();
            if (seen == expected)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << shown(seen) << ", expected " << shown(expected);
        },
        deadlineMs);
}

// `env`: variables set for the program on top of the test's own environment. `quietly`: a
// failure (nothing found, a window gone meanwhile) gives the empty text and fails no test.
inline QString run(const QString& program, const QStringList& args,
    const QList<std::pair<QString, QString>>& env = {}, bool quietly = false)
{
    QProcess p;
    if (!env.isEmpty()) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : env)
            e.insert(name, value);
        p.setProcessEnvironment(e);
    }
    p.start(program, args);
    if (!p.waitForFinished(kDeadlineMs) || p.exitCode() != 0) {
        if (!quietly)
            ADD_FAILURE() << qPrintable(program) << " " << qPrintable(args.join(u' '))
                          << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The program's own connection to the X server, and the atom of a name on it.
inline xcb_connection_t* xConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}
inline xcb_atom_t atom(const char* name)
{
    xcb_connection_t* c = xConnection();
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
inline xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(xConnection())).data->root;
}

// A round trip with the desktop on the program's own connection: an unmapped window of the
// test's whose property change comes back as an event. The window manager is asked for the
// window's frame extents (_NET_REQUEST_FRAME_EXTENTS), which it answers by setting them: it has
// then handled everything sent to it before, by the program or by xdotool. Without a manager (or
// one that offers no such request) the test changes the property itself, a round trip with the
// X server. The answer comes behind every event the server sent the program before, so the
// program has seen them all once it has.
class DesktopRoundTrip : public QAbstractNativeEventFilter {
public:
    static DesktopRoundTrip& instance()
    {
        static DesktopRoundTrip* trip = new DesktopRoundTrip; // lives as long as the application
        return *trip;
    }
    ::testing::AssertionResult run()
    {
        xcb_connection_t* c = xConnection();
        const uint64_t asked = ++asked_;
        if (askManager_) {
            xcb_client_message_event_t request {};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = window_;
            request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
            xcb_send_event(c, 0, rootWindow(),
                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                reinterpret_cast<const char*>(&request));
        } else {
            const uint32_t n = uint32_t(asked);
            xcb_change_property(
                c, XCB_PROP_MODE_REPLACE, window_, answer_, XCB_ATOM_CARDINAL, 32, 1, &n);
        }
        xcb_flush(c);
        auto answered = waitUntil([&]() -> ::testing::AssertionResult {
            if (answered_ >= asked)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                << (askManager_ ? "no frame extents from the window manager"
                                : "no property change from the X server");
        });
        // The input and window events handed on meanwhile reach the widgets.
        QCoreApplication::processEvents();
        answered_ = asked_;
        return answered;
    }
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        if (p->window != window_ || p->atom != answer_)
            return false;
        ++answered_;
        return true;
    }

private:
    DesktopRoundTrip()
    {
        xcb_connection_t* c = xConnection();
        window_ = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, rootWindow(), -10, -10, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        askManager_ = underWindowManager() && managerSupports("_NET_REQUEST_FRAME_EXTENTS");
        answer_ = atom(askManager_ ? "_NET_FRAME_EXTENTS" : "_KSXT_TEST_ROUND_TRIP");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    static bool managerSupports(const char* name)
    {
        xcb_connection_t* c = xConnection();
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c,
                xcb_get_property(
                    c, 0, rootWindow(), atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
                nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + count, atom(name)) != atoms + count;
    }
    xcb_window_t window_ = 0;
    xcb_atom_t answer_ = XCB_ATOM_NONE;
    bool askManager_ = false;
    uint64_t asked_ = 0, answered_ = 0;
};

// Lets the X server, the window manager and the program handle everything asked of them so far,
// and what the program asked in answer (the window manager's own later work, a compositor's
// drawing, is waited for by its result).
inline void syncWithDesktop()
{
    for (int trip = 0; trip < 2; ++trip)
        EXPECT_TRUE(DesktopRoundTrip::instance().run());
}

// Real input: the X server delivers it to whatever window it lands on or has the focus; the
// program has handled it on return.
inline void xdo(const QStringList& args)
{
    run(QStringLiteral("xdotool"), args);
    syncWithDesktop();
}
inline QString num(int v) { return QString::number(v); }
inline QString hex(WId id) { return QStringLiteral("0x") + QString::number(id, 16); }

inline QPoint globalCentre(plat::Control& c)
{
    return c.form().hWnd()->mapToGlobal(HeadlessDriver::pixelRect(c).center());
}
inline void key(const QString& combination) { xdo({ QStringLiteral("key"), combination }); }

// The states a window has (the end of each name, e.g. "FULLSCREEN"): what the window manager
// has given it, or without one what the program asked for. `mayBeGone`: a window that may go
// meanwhile has none.
inline QStringList wmStates(WId id, bool mayBeGone = false)
{
    static const QRegularExpression state(QStringLiteral("_NET_WM_STATE_([A-Z_]+)"));
    QStringList states;
    for (const auto& m : state.globalMatch(run(QStringLiteral("xprop"),
             { QStringLiteral("-id"), hex(id), QStringLiteral("_NET_WM_STATE") }, {}, mayBeGone)))
        states << m.captured(1);
    return states;
}

// A window's place on the screen and whether it is shown: mapped, as the X server says, and not
// minimised (hidden, as the window manager says: a compositing manager keeps a minimised window
// mapped, for its previews).
struct XWindow {
    QRect rect;
    bool viewable = false;
};
// `mayBeGone`: a window that may go meanwhile is none. Asked of the X server on the program's
// own connection, of the window alone: xwininfo also reads the manager's frame around it, which a
// manager destroys when it lets the window go, and failed on a window still there.
inline XWindow xWindow(WId id, bool mayBeGone = false)
{
    xcb_connection_t* c = xConnection();
    const auto w = xcb_window_t(id);
    const auto geometryAsked = xcb_get_geometry(c, w);
    const auto attributesAsked = xcb_get_window_attributes(c, w);
    const auto placeAsked = xcb_translate_coordinates(c, w, rootWindow(), 0, 0);
    // An error taken with its reply, not left to reach the program's event loop as an event.
    xcb_generic_error_t* errors[3] = {};
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, geometryAsked, &errors[0]), &std::free);
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, attributesAsked, &errors[1]), &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(c, placeAsked, &errors[2]), &std::free);
    for (xcb_generic_error_t* e : errors)
        std::free(e);
    if (!geometry || !attributes || !place) {
        if (!mayBeGone)
            ADD_FAILURE() << "no window " << hex(id).toStdString() << " on the X server";
        return {};
    }
    const int border = geometry->border_width;
    return { QRect(place->dst_x - border, place->dst_y - border, geometry->width, geometry->height),
        attributes->map_state == XCB_MAP_STATE_VIEWABLE
            && !(underWindowManager()
                && wmStates(id, mayBeGone).contains(QStringLiteral("HIDDEN"))) };
}
inline std::string shown(const XWindow& w)
{
    return (w.viewable ? "shown at " : "not shown, at ") + shown(w.rect);
}
// Whether the X server shows the window; if not, where it is and the states it has.
inline ::testing::AssertionResult viewable(WId id)
{
    const XWindow w = xWindow(id);
    if (w.viewable)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << hex(id).toStdString() << " " << shown(w) << ", states " << shown(wmStates(id));
}

// A window as the window manager offers it: the actions it allows (the end of each name, e.g.
// "MINIMIZE"), the size limits the program gave (WM_NORMAL_HINTS, none when unset), the window
// it is transient for (0: none), the manager's frame around it (none without a manager) and its
// place on the screen with that frame.
struct ManagedWindow {
    QStringList allowedActions;
    QSize minSize, maxSize;
    WId transientFor = 0;
    QMargins frameExtents;
    QRect frame;
};
inline ManagedWindow managedWindow(WId id)
{
    ManagedWindow m;
    const QString props = run(QStringLiteral("xprop"),
        { QStringLiteral("-id"), hex(id), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"),
            QStringLiteral("WM_NORMAL_HINTS"), QStringLiteral("WM_TRANSIENT_FOR"),
            QStringLiteral("_NET_FRAME_EXTENTS") });
    static const QRegularExpression action(QStringLiteral("_NET_WM_ACTION_([A-Z_]+)"));
    for (const auto& a : action.globalMatch(props))
        m.allowedActions << a.captured(1);
    auto size = [&](const char* which) {
        const QRegularExpression re(
            QString::fromLatin1(which) + QStringLiteral(" size: (\\d+) by (\\d+)"));
        const auto match = re.match(props);
        return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt())
                                : QSize();
    };
    m.minSize = size("minimum");
    m.maxSize = size("maximum");
    static const QRegularExpression transient(
        QStringLiteral("WM_TRANSIENT_FOR\\(WINDOW\\): window id # (0x[0-9a-fA-F]+)"));
    m.transientFor = transient.match(props).captured(1).toULongLong(nullptr, 16);
    // Left, right, top, bottom; none without a window manager.
    static const QRegularExpression extents(
        QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"));
    const auto e = extents.match(props);
    m.frameExtents = QMargins(
        e.captured(1).toInt(), e.captured(3).toInt(), e.captured(2).toInt(), e.captured(4).toInt());
    m.frame = xWindow(id).rect.marginsAdded(m.frameExtents);
    return m;
}

// The states a window has (EWMH, the end of each name, e.g. "SKIP_TASKBAR"), as the X server
// holds them: set by the program before the map, by the window manager after it.
inline QStringList windowStates(WId id)
{
    QStringList states;
    static const QRegularExpression state(QStringLiteral("_NET_WM_STATE_([A-Z_]+)"));
    for (const auto& m : state.globalMatch(run(QStringLiteral("xprop"),
             { QStringLiteral("-id"), hex(id), QStringLiteral("_NET_WM_STATE") })))
        states << m.captured(1);
    return states;
}
// Whether task bars and pagers leave the window out (and so Alt+Tab): a window of another, found
// through that one. IceWM listed every dialog and the panel otherwise.
inline ::testing::AssertionResult outOfTaskBars(WId id)
{
    const QStringList states = windowStates(id);
    if (states.contains(QStringLiteral("SKIP_TASKBAR"))
        && states.contains(QStringLiteral("SKIP_PAGER")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "states: " << states.join(u' ').toStdString();
}

// What a pager asks of the window manager for a window: the states named (EWMH, e.g.
// "_NET_WM_STATE_FULLSCREEN") added to it or taken from it, by the client message to the root
// window.
enum class StateChange : uint32_t { Remove = 0, Add = 1 };
inline void changeWindowState(
    WId id, StateChange change, const char* state, const char* alsoState = nullptr)
{
    xcb_connection_t* c = xConnection();
    xcb_client_message_event_t request {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(id);
    request.type = atom("_NET_WM_STATE");
    request.data.data32[0] = uint32_t(change);
    request.data.data32[1] = atom(state);
    request.data.data32[2] = alsoState ? atom(alsoState) : xcb_atom_t(XCB_ATOM_NONE);
    request.data.data32[3] = 2; // from a pager
    xcb_send_event(c, 0, rootWindow(),
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    syncWithDesktop();
}
inline void requestWindowState(WId id, const char* state, const char* alsoState = nullptr)
{
    changeWindowState(id, StateChange::Add, state, alsoState);
}

// The part of the screen a window manager leaves to windows, its own task bar aside (IceWM's
// stands at the bottom): the first desktop's _NET_WORKAREA, else the whole screen.
inline QRect workArea()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (!underWindowManager())
        return screen;
    static const QRegularExpression area(
        QStringLiteral("_NET_WORKAREA\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"));
    const auto m = area.match(
        run(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA") }));
    if (!m.hasMatch())
        return screen;
    return QRect(
        m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

// The window that has the keyboard focus, as the X server says; 0 while none has it (xdotool
// fails on the pointer root or none, which a manager passes through as it moves the focus: a
// caller waiting for the focus reads again).
inline WId focusedWindow()
{
    return run(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }, {}, true)
        .trimmed()
        .toULongLong();
}

// Whether the whole window (the window manager's frame included) is centred on `on`'s to within
// a few pixels.
inline ::testing::AssertionResult centred(WId window, WId on)
{
    const ManagedWindow w = managedWindow(window);
    const QRect o = managedWindow(on).frame;
    const QPoint off = w.frame.center() - o.center();
    if (off.manhattanLength() <= 3)
        return ::testing::AssertionSuccess();
    const QMargins& e = w.frameExtents;
    return ::testing::AssertionFailure()
        << "centre off by " << shown(off) << " (" << shown(w.frame) << ", frame " << e.left() << " "
        << e.top() << " " << e.right() << " " << e.bottom() << ", on " << shown(o) << ")";
}
// Whether the window has the keyboard focus.
inline ::testing::AssertionResult hasTheKeyboard(WId id)
{
    const WId focused = focusedWindow();
    if (focused == id)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "the keyboard with " << hex(focused).toStdString() << ", not " << hex(id).toStdString();
}

// A modal dialog as a learner must meet it: of a fixed size, kept above one of `owners`
// (transient for it) and out of task bars, its whole window centred on `centredOn`'s to within a
// few pixels, holding the keyboard; under a window manager offered the close but no maximise.
// (Some offer a minimise or a resize all the same: expectDialogStaysPut tries what those do.)
inline void expectDialogOf(WId dialog, const QList<WId>& owners, WId centredOn)
{
    // Placed, framed and given the keyboard by the window manager in its own time.
    EXPECT_TRUE(waitUntil([&] { return centred(dialog, centredOn); }));
    EXPECT_TRUE(waitUntil([&] { return hasTheKeyboard(dialog); }));
    const ManagedWindow d = managedWindow(dialog);
    EXPECT_TRUE(d.minSize.isValid()) << "no minimum size";
    EXPECT_EQ(d.minSize, d.maxSize);
    EXPECT_TRUE(owners.contains(d.transientFor))
        << "transient for " << hex(d.transientFor).toStdString();
    EXPECT_TRUE(outOfTaskBars(dialog));
    if (underWindowManager()) {
        EXPECT_TRUE(d.allowedActions.contains(QStringLiteral("CLOSE")));
        for (const char* refused : { "MAXIMIZE_HORZ", "MAXIMIZE_VERT" })
            EXPECT_FALSE(d.allowedActions.contains(QString::fromLatin1(refused))) << refused;
    }
}

// The top-level windows from the bottom up: the window manager's stacking list where there is
// one, else the root window's children as the X server stacks them.
inline QList<WId> stackingOrder()
{
    QList<WId> order;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    if (underWindowManager()) {
        const QString list = run(QStringLiteral("xprop"),
            { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
        for (const auto& m : id.globalMatch(list.mid(list.indexOf(u'#'))))
            order << m.captured().toULongLong(nullptr, 16);
        return order;
    }
    // xwininfo names the children from the top down.
    const QString tree
        = run(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-children") });
    const QStringList lines = tree.split(u'\n');
    for (const QString& line : lines) {
        static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-fA-F]+) "));
        const auto m = child.match(line);
        if (m.hasMatch())
            order.prepend(m.captured(1).toULongLong(nullptr, 16));
    }
    return order;
}
// Whether `upper` stands above `lower` on the screen.
inline ::testing::AssertionResult above(plat::Form& upper, plat::Form& lower)
{
    const QList<WId> order = stackingOrder();
    const auto u = order.indexOf(upper.hWnd()->winId()), l = order.indexOf(lower.hWnd()->winId());
    if (u >= 0 && l >= 0 && u > l)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(upper.name()) << " at " << u << ", "
                                         << qPrintable(lower.name()) << " at " << l;
}

// Waits until the window stands still: at one place before and after a round trip through the
// window manager and the program (a window placed on the manager's frame moves once more after
// the map, one restored from a state may too).
inline ::testing::AssertionResult waitUntilPlaced(WId id)
{
    return waitUntil([id]() -> ::testing::AssertionResult {
        const QRect before = xWindow(id).rect;
        syncWithDesktop();
        const QRect after = xWindow(id).rect;
        if (after == before)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "still moving: " << shown(before) << " to " << shown(after);
    });
}

// What a pager may do to a dialog that blocks the program: minimised, it comes back at once (or
// every window of the program would be dead), or goes with the window it belongs to (openbox and
// IceWM minimise a dialog's whole group), whose task-bar entry brings both back; made full
// screen (IceWM offers it), it keeps its size and place.
inline void expectDialogStaysPut(WId dialog)
{
    const WId owner = managedWindow(dialog).transientFor;
    xdo({ QStringLiteral("windowminimize"), hex(dialog) }); // handled by the manager on return
    EXPECT_TRUE(waitUntil([&]() -> ::testing::AssertionResult {
        ::testing::AssertionResult shownNow = viewable(dialog);
        if (shownNow || (owner && !xWindow(owner).viewable))
            return ::testing::AssertionSuccess();
        return shownNow << "; the window it belongs to shown";
    })) << "minimised while it blocks";
    if (owner && !xWindow(dialog).viewable && !xWindow(owner).viewable) {
        xdo({ QStringLiteral("windowactivate"), hex(owner) });
        EXPECT_TRUE(waitUntil([&] { return viewable(dialog); }))
            << "not back with the window it belongs to";
    }
    EXPECT_TRUE(waitUntilPlaced(dialog));
    const QRect placed = xWindow(dialog).rect;
    requestWindowState(dialog, "_NET_WM_STATE_FULLSCREEN");
    EXPECT_TRUE(waitFor([&] { return xWindow(dialog).rect; }, placed)) << "after a full screen";
    EXPECT_TRUE(waitUntil([&] { return outOfTaskBars(dialog); }))
        << "after the window manager changed its states";
}

// Waits until the X server shows the form's window, and the window manager and the program
// have placed it.
inline ::testing::AssertionResult waitUntilViewable(plat::Form& f)
{
    const WId id = f.hWnd()->winId();
    ::testing::AssertionResult shownNow = waitUntil([id] { return viewable(id); });
    if (shownNow)
        shownNow = waitUntilPlaced(id);
    EXPECT_TRUE(shownNow) << f.name().toStdString();
    return shownNow;
}

// Whether the pointer is over `id`: the top-level window under it (a window manager's frame,
// or a window of its own) is the window or holds it. Else what is there.
inline ::testing::AssertionResult pointerOver(WId id)
{
    xcb_connection_t* c = xConnection();
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow()), nullptr), &std::free);
    const xcb_window_t top = pointer ? pointer->child : xcb_window_t(XCB_WINDOW_NONE);
    for (xcb_window_t w = xcb_window_t(id); top != XCB_WINDOW_NONE && w != XCB_WINDOW_NONE;) {
        if (w == top)
            return ::testing::AssertionSuccess();
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
        w = tree && tree->parent != tree->root ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    }
    return ::testing::AssertionFailure()
        << "the pointer over " << hex(top).toStdString() << ", not " << hex(id).toStdString();
}
// The top-level window under the pointer, with the named windows it holds (a frame, its client).
inline std::string underThePointer()
{
    xcb_connection_t* c = xConnection();
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow()), nullptr), &std::free);
    if (!pointer || pointer->child == XCB_WINDOW_NONE)
        return "the root window";
    const QString tree = run(QStringLiteral("xwininfo"),
        { QStringLiteral("-id"), hex(pointer->child), QStringLiteral("-tree") }, {}, true);
    QStringList named;
    for (const QString& line : tree.split(u'\n'))
        if (line.contains(u'"') || line.contains(QStringLiteral("Window id")))
            named << line.trimmed();
    return shown(named.join(QStringLiteral("; ")));
}

// A click where the control is on the screen: once the X server shows its window, the manager
// has placed it, and it is what stands under the pointer there, as a learner clicks what they
// see. On a loaded machine a window shown a moment ago may not be yet, nor another moved, sized
// or restacked out of the way (the unfolded question panel covers the input-method option's
// close until the manager has taken the fold), and the click went to whatever stood there,
// unseen: under kwin_x11 the option's close was lost so.
inline void clickAt(plat::Control& c)
{
    if (!waitUntilViewable(c.form()))
        return;
    const QPoint at = globalCentre(c);
    xdo({ QStringLiteral("mousemove"), num(at.x()), num(at.y()) });
    EXPECT_TRUE(waitUntil([&] { return pointerOver(c.form().hWnd()->winId()); }))
        << c.form().name().toStdString() << " at " << shown(at) << "; there: " << underThePointer();
    xdo({ QStringLiteral("click"), QStringLiteral("1") });
}

inline void screenshot(const QString& file)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
}

// Runs `atBox` inside a message box's own modal loop once the box is shown, looking every tenth
// of a second, `tries` times at most; the caller then opens the box.
inline void whenAMessageBoxShows(
    std::function<void(QMessageBox&)> atBox, int tries = kDeadlineMs / 100)
{
    QTimer::singleShot(100, [atBox = std::move(atBox), tries]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            atBox(*box);
        else if (tries > 1)
            whenAMessageBoxShows(std::move(atBox), tries - 1);
    });
}

// The close requests (WM_DELETE_WINDOW) the program's windows have been sent, counted as the
// program takes them from the X server.
class CloseRequests : public QAbstractNativeEventFilter {
public:
    static CloseRequests& instance()
    {
        static CloseRequests* seen = new CloseRequests; // lives as long as the application
        return *seen;
    }
    int count(WId window) const
    {
        return int(std::count(windows_.begin(), windows_.end(), xcb_window_t(window)));
    }
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->format == 32 && m->type == protocols_ && m->data.data32[0] == deleteWindow_)
            windows_.push_back(m->window);
        return false;
    }

private:
    CloseRequests()
        : protocols_(atom("WM_PROTOCOLS"))
        , deleteWindow_(atom("WM_DELETE_WINDOW"))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    xcb_atom_t protocols_, deleteWindow_;
    std::vector<xcb_window_t> windows_;
};

// The close a learner asks of a window: under a window manager its own Alt+F4 (every one tried
// binds it) on the window given the focus, without a window manager the client message
// WM_DELETE_WINDOW a manager would send. On return the program has handled the request.
inline void closeFromWindowManager(WId window)
{
    const QString id = hex(window);
    if (underWindowManager()) {
        CloseRequests& requests = CloseRequests::instance();
        const int before = requests.count(window);
        // Activated through the manager, as a click or the task bar does: xfwm4 closes the
        // window it activated itself, not one the X server was told to focus behind its back.
        xdo({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), id });
        key(QStringLiteral("alt+F4"));
        // kwin_x11 hears of the key from its shortcut service over the session bus, after
        // answering the round trip of the key's return: its request comes later.
        EXPECT_TRUE(waitUntil([&] { return requests.count(window) > before; }))
            << "no close request from the window manager reached " << id.toStdString();
        QCoreApplication::processEvents();
        return;
    }
    run(QStringLiteral(KSXT_SENDCLOSE), { id });
    syncWithDesktop();
}
inline void closeFromWindowManager(plat::Form& f) { closeFromWindowManager(f.hWnd()->winId()); }

} // namespace testsupport::desktop
