// Which windows a task bar lists, on a real X desktop: the learner's main windows (the home
// window, the login, the simulated window, the demonstration, the score sheet) and no window
// that belongs to another (the question panel, the picture window; the dialogs are checked with
// the rest of a dialog's make, xdesktop.h's expectDialogOf). IceWM listed the panel, the picture
// and every dialog with the same title as the simulated window, and a click on the picture's
// entry took the learner's keyboard. Below, with a window manager of the test's own, what the
// platform asks of a manager and reads from it: the states, the attention flag, the frames a
// dialog is placed by.
#include "demo/frmyanshi.h"
#include "exam/frmchengji.h"
#include "exam/frmlogon.h"
#include "examapp.h"
#include "exercise/frmpicture.h"
#include "exercise/frmtm.h"
#include "platform/dialogwindow.h"
#include "platform/services.h"
#include "support/xdesktop.h"
#include "widgets/msgbox.h"
#include "workspace/frmmain.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QMessageBox>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using examtest::ExamApp;
namespace xd = testsupport::desktop;

exercise::FrmTm& panel(ExamApp& a) { return a.sys->form<exercise::FrmTm>(); }

// A paper's first question on the screen, the panel with the examination's buttons.
void startPaper(ExamApp& a)
{
    a.startPaper();
    a.driver->advance(1000);
}

struct TaskBarCase {
    const char* what;
    // Brings the window up as a learner meets it.
    plat::Form& (*bringUp)(ExamApp&);
    bool listed;
};

const TaskBarCase kTaskBarCases[] = {
    { "home window",
        [](ExamApp& a) -> plat::Form& {
            a.home().show();
            return a.home();
        },
        true },
    { "login",
        [](ExamApp& a) -> plat::Form& {
            a.openLogin();
            return a.sys->form<exam::FrmLogon>();
        },
        true },
    { "simulated window",
        [](ExamApp& a) -> plat::Form& {
            startPaper(a);
            return a.sys->form<workspace::FrmMain>();
        },
        true },
    { "question panel",
        [](ExamApp& a) -> plat::Form& {
            startPaper(a);
            return panel(a);
        },
        false },
    // Made top-most once shown: the window manager has changed its states since the map.
    { "picture window",
        [](ExamApp& a) -> plat::Form& {
            startPaper(a);
            panel(a).Image2_Click();
            a.driver->advance(100);
            return a.sys->form<exercise::FrmPicture>();
        },
        false },
    { "demonstration",
        [](ExamApp& a) -> plat::Form& {
            a.home().show();
            a.click(4); // the first unit
            a.click(20); // its practice
            a.driver->advance(500);
            a.driver->click(panel(a).ui().CmdGN[exercise::cmd::Demonstration].control());
            a.driver->advance(200);
            return a.sys->form<demo::FrmYanShi>();
        },
        true },
    { "score sheet",
        [](ExamApp& a) -> plat::Form& {
            startPaper(a);
            a.confirmHandIn();
            a.driver->click(panel(a).ui().CmdGN[exercise::cmd::HandIn].control());
            a.driver->advance(100);
            return a.sys->form<exam::FrmChengji>();
        },
        true },
};

TEST(RealDisplay, TaskBarsListOnlyTheMainWindows)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    for (const TaskBarCase& c : kTaskBarCases) {
        SCOPED_TRACE(c.what);
        ExamApp a;
        a.readModuleOnTheRealScreen();
        plat::Form& f = c.bringUp(a);
        ASSERT_TRUE(f.visible());
        xd::waitUntilViewable(f);
        const WId id = f.hWnd()->winId();
        if (c.listed) {
            xd::syncWithDesktop(); // the window manager has set its states
            EXPECT_FALSE(xd::outOfTaskBars(id));
        } else {
            EXPECT_TRUE(xd::waitUntil([&] { return xd::outOfTaskBars(id); }));
            // A window that asks for attention is listed whatever else it says (IceWM listed
            // the picture window, shown without the keyboard, so).
            EXPECT_TRUE(xd::waitUntil([&] {
                return !xd::windowStates(id).contains(QStringLiteral("DEMANDS_ATTENTION"));
            }));
        }
    }
}

} // namespace

// A window manager of the test's own, on a display without one: it names itself on the root
// window and takes the requests sent there, and answers none of them, so the test sees what the
// program wrote and what it asked.
class StandInManager {
public:
    StandInManager()
        : c_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> refused(
            xcb_request_check(
                c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &redirect)),
            &std::free);
        ok_ = !refused;
        check_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, check_, root_, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        for (const xcb_window_t w : { root_, check_ })
            setProperty(w, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, { check_ });
        xcb_flush(c_);
    }
    ~StandInManager()
    {
        xcb_delete_property(c_, root_, atom("_NET_SUPPORTING_WM_CHECK"));
        xcb_disconnect(c_); // gives up the root's requests and destroys the check window
    }
    bool ok() const { return ok_; }
    // Shows `w` as a manager does, without a frame.
    void map(xcb_window_t w)
    {
        xcb_map_window(c_, w);
        xcb_flush(c_);
    }

    xcb_atom_t atom(const char* name)
    {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    void setProperty(
        xcb_window_t w, const char* name, xcb_atom_t type, const std::vector<uint32_t>& value)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom(name), type, 32,
            uint32_t(value.size()), value.data());
        // A round trip, not a flush: the server has taken the change before the program, on a
        // connection of its own, reads the property (a flushed request may still wait unread).
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    std::vector<uint32_t> atoms(xcb_window_t w, const char* name)
    {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, w, atom(name), XCB_ATOM_ATOM, 0, 64), nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return {};
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return { data, data + xcb_get_property_value_length(reply.get()) / 4 };
    }
    // The data of the next request of this type about `w` whose first item is `action` that
    // reaches the manager, if one has come or comes while the program handles its events for
    // `waitMs` (0: only what has come). (The platform asks for its own states too, in requests
    // of their own.)
    std::optional<std::array<uint32_t, 5>> request(
        xcb_window_t w, const char* type, uint32_t action, int waitMs)
    {
        const xcb_atom_t t = atom(type);
        // What the X server sent before this answer is in the connection's queue.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        QElapsedTimer waited;
        waited.start();
        do {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(
                    e, &std::free);
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->window == w
                    && m->type == t && m->data.data32[0] == action) {
                    std::array<uint32_t, 5> data;
                    std::copy_n(m->data.data32, 5, data.begin());
                    return data;
                }
            }
            if (waited.elapsed() < waitMs)
                xd::handleEventsAWhile();
        } while (waited.elapsed() < waitMs);
        return std::nullopt;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t check_ = XCB_WINDOW_NONE;
    bool ok_ = false;
};

namespace {
// The next request to take the attention flag from `w` that reaches the manager within the
// deadline. Qt asks other states away for the window too, in requests of its own.
std::optional<std::array<uint32_t, 5>> attentionRemoval(StandInManager& wm, xcb_window_t w)
{
    constexpr uint32_t remove = 0;
    const xcb_atom_t attention = wm.atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    std::optional<std::array<uint32_t, 5>> request;
    while ((request = wm.request(w, "_NET_WM_STATE", remove, xd::kDeadlineMs))
        && (*request)[1] != attention) { }
    return request;
}
} // namespace

// The skip states of a window the manager has in its care are asked for, never written over
// the manager's: a dialog brought back from a minimise is shown before the manager has taken
// its hidden state away, and the states read then and written back left it hidden for good
// (seen under openbox). A window not yet mapped has them written, for the manager to read.
TEST(RealDisplay, TaskBarStatesAreAskedOfTheManagerOnceItHasTheWindow)
{
    SKIP_WITHOUT_DISPLAY();
    if (xd::underWindowManager())
        GTEST_SKIP() << "a manager of the test's own needs a display without one";
    struct Case {
        const char* what;
        std::optional<uint32_t> wmState; // ICCCM: 1 normal, 3 iconic; none: withdrawn
        bool asked;
    };
    for (const Case& c : { Case { "withdrawn", std::nullopt, false }, Case { "shown", 1u, true },
             Case { "minimised", 3u, true } }) {
        SCOPED_TRACE(c.what);
        StandInManager wm;
        ASSERT_TRUE(wm.ok()) << "the root window's requests are another's";
        QWidget window;
        const xcb_window_t id = xcb_window_t(window.winId());
        const xcb_atom_t hidden = wm.atom("_NET_WM_STATE_HIDDEN");
        const xcb_atom_t skipTaskBar = wm.atom("_NET_WM_STATE_SKIP_TASKBAR");
        const xcb_atom_t skipPager = wm.atom("_NET_WM_STATE_SKIP_PAGER");
        if (c.wmState) {
            const xcb_atom_t wmState = wm.atom("WM_STATE");
            wm.setProperty(id, "WM_STATE", wmState, { *c.wmState, XCB_WINDOW_NONE });
        }
        wm.setProperty(id, "_NET_WM_STATE", XCB_ATOM_ATOM, { hidden });

        plat::keepOutOfTaskBars(window);

        constexpr uint32_t add = 1, fromApplication = 1;
        if (c.asked) {
            const auto request = wm.request(id, "_NET_WM_STATE", add, xd::kDeadlineMs);
            ASSERT_TRUE(request) << "no request for the states";
            EXPECT_EQ((std::array<uint32_t, 5> { add, skipTaskBar, skipPager, fromApplication, 0 }),
                *request);
            EXPECT_EQ(std::vector<uint32_t> { hidden }, wm.atoms(id, "_NET_WM_STATE"));
        } else {
            // Whatever the program sent has reached the manager once the program and the X
            // server have handled all it asked so far.
            xd::syncWithDesktop();
            EXPECT_FALSE(wm.request(id, "_NET_WM_STATE", add, 0));
            EXPECT_EQ((std::vector<uint32_t> { hidden, skipTaskBar, skipPager }),
                wm.atoms(id, "_NET_WM_STATE"));
        }
    }
}

// A window that already asks for attention when the platform starts watching its states has the
// flag asked away too: a new showing ends the watch before, and a flag that watch had heard of
// but not yet taken stayed (kwin_x11 then listed the picture window for good).
TEST(RealDisplay, AnAttentionFlagSetBeforeTheWatchIsAskedAway)
{
    SKIP_WITHOUT_DISPLAY();
    if (xd::underWindowManager())
        GTEST_SKIP() << "a manager of the test's own needs a display without one";
    StandInManager wm;
    ASSERT_TRUE(wm.ok()) << "the root window's requests are another's";
    QWidget window;
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_atom_t wmState = wm.atom("WM_STATE");
    constexpr uint32_t normal = 1;
    wm.setProperty(id, "WM_STATE", wmState, { normal, XCB_WINDOW_NONE });
    const xcb_atom_t attention = wm.atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    wm.setProperty(id, "_NET_WM_STATE", XCB_ATOM_ATOM, { attention });
    // The program has heard of the change before the watch starts.
    QGuiApplication::sync();
    xd::handleEventsAWhile();

    plat::keepOutOfTaskBars(window);

    const auto request = attentionRemoval(wm, id);
    ASSERT_TRUE(request) << "the flag was not asked away";
    constexpr uint32_t remove = 0, fromApplication = 1;
    EXPECT_EQ((std::array<uint32_t, 5> { remove, attention, XCB_ATOM_NONE, fromApplication, 0 }),
        *request);
}

// The flag is asked away each time the manager sets it, as long as the window lives: the watch
// on its states goes on after the first value (the picture window is shown again and again
// without the keyboard, and a manager may flag it at each showing).
TEST(RealDisplay, AnAttentionFlagSetAgainIsAskedAwayAgain)
{
    SKIP_WITHOUT_DISPLAY();
    if (xd::underWindowManager())
        GTEST_SKIP() << "a manager of the test's own needs a display without one";
    StandInManager wm;
    ASSERT_TRUE(wm.ok()) << "the root window's requests are another's";
    QWidget window;
    const xcb_window_t id = xcb_window_t(window.winId());
    constexpr uint32_t normal = 1;
    wm.setProperty(id, "WM_STATE", wm.atom("WM_STATE"), { normal, XCB_WINDOW_NONE });
    plat::keepOutOfTaskBars(window);
    // The watch has taken the states as they are, without the flag.
    QGuiApplication::sync();
    xd::handleEventsAWhile();

    const xcb_atom_t attention = wm.atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    for (const char* time : { "first", "second", "third" }) {
        SCOPED_TRACE(time);
        wm.setProperty(id, "_NET_WM_STATE", XCB_ATOM_ATOM, { attention });
        ASSERT_TRUE(attentionRemoval(wm, id)) << "the flag was not asked away";
        // The manager takes it away, as asked.
        wm.setProperty(id, "_NET_WM_STATE", XCB_ATOM_ATOM, {});
    }
}

// A dialog is centred on the frame its window has when the manager has framed it: the window
// shown just before the dialog was framed only after the manager had told the dialog's frame
// (seen under kwin_x11), and the dialog stayed half a title bar off the middle.
TEST(RealDisplay, ADialogIsPlacedAgainWhenTheWindowItServesIsFramed)
{
    SKIP_WITHOUT_DISPLAY();
    if (xd::underWindowManager())
        GTEST_SKIP() << "a manager of the test's own needs a display without one";
    StandInManager wm;
    ASSERT_TRUE(wm.ok()) << "the root window's requests are another's";
    QWidget served;
    served.setGeometry(100, 100, 400, 300);
    const xcb_window_t servedId = xcb_window_t(served.winId());
    wm.map(servedId);
    QWidget dialog;
    const xcb_window_t dialogId = xcb_window_t(dialog.winId());
    ASSERT_TRUE(xd::waitUntil([&] { return xd::viewable(served.winId()); }));

    struct Placing {
        QMargins frame;
        QRect over;
    };
    std::vector<Placing> placings;
    plat::placeDialog(dialog, &served, [&](const QMargins& frame) {
        placings.push_back({ frame, plat::frameRect(served) });
    });
    ASSERT_FALSE(placings.empty());
    EXPECT_EQ(QRect(100, 100, 400, 300), placings.back().over);

    auto placedWith = [&](const QMargins& frame, const QRect& over) {
        return xd::waitUntil([&] {
            return std::ranges::any_of(
                placings, [&](const Placing& p) { return p.frame == frame && p.over == over; });
        });
    };
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    wm.setProperty(servedId, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, { 0, 0, 30, 0 });
    EXPECT_TRUE(placedWith(QMargins(), QRect(100, 70, 400, 330)))
        << "not placed again when the served window had its frame";
    wm.setProperty(dialogId, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, { 2, 2, 20, 2 });
    EXPECT_TRUE(placedWith(QMargins(2, 20, 2, 2), QRect(100, 70, 400, 330)))
        << "not placed for its own frame";
}

// A manager may answer the request for a window's frame, made before the map, with a guess that
// it corrects as it frames the window, before or after the map (kwin_x11). A frameless dialog
// placed for a titled frame alone stands half of its top less its bottom low: with the frames of
// xfwm4 (5,5,29,5) and IceWM (5,5,24,5), the 12 and 9 pixels the about box and the exit question
// were seen low under them. A frame told for a full screen of the manager's own (openbox tells
// none) moves nothing: the dialog placed for it stood half a title bar high after the full screen.
TEST(RealDisplay, ADialogIsPlacedForTheFrameItIsGiven)
{
    SKIP_WITHOUT_DISPLAY();
    if (xd::underWindowManager())
        GTEST_SKIP() << "a manager of the test's own needs a display without one";
    StandInManager wm;
    ASSERT_TRUE(wm.ok()) << "the root window's requests are another's";
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    const std::vector<uint32_t> titled { 5, 5, 29, 5 }, none { 0, 0, 0, 0 };
    const QMargins titledFrame(5, 29, 5, 5);
    struct Case {
        const char* what;
        std::vector<uint32_t> beforeMap, afterMap;
        bool fullScreen; // the manager makes the dialog full screen before it tells afterMap
        QMargins placedFor;
    } cases[] = {
        { "corrected after the map", titled, none, false, QMargins() },
        { "full screen after the map", titled, none, true, titledFrame },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget dialog;
        const xcb_window_t id = xcb_window_t(dialog.winId());
        std::vector<QMargins> placings;
        plat::placeDialog(dialog, nullptr, [&](const QMargins& f) { placings.push_back(f); });
        ASSERT_EQ(placings, std::vector<QMargins> { QMargins() }) << "not placed at once";
        wm.setProperty(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, c.beforeMap);
        EXPECT_TRUE(xd::waitUntil([&] { return placings.back() == titledFrame; }))
            << "not placed for the frame told before the map";
        // Its announcement taken too: the first frame the watch reads once the window is mapped
        // ends it, and on a busy machine the one announced before the map was read after it.
        xd::syncWithDesktop();
        xd::handleEventsAWhile();
        wm.map(id);
        ASSERT_TRUE(xd::waitUntil([&] { return xd::viewable(dialog.winId()); }));
        if (c.fullScreen)
            wm.setProperty(
                id, "_NET_WM_STATE", XCB_ATOM_ATOM, { wm.atom("_NET_WM_STATE_FULLSCREEN") });
        if (!c.afterMap.empty())
            wm.setProperty(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, c.afterMap);
        // A frame taken comes in the manager's time; one not taken is seen once the program has
        // had every event sent before the round trips, and a while to act on them.
        EXPECT_TRUE(xd::waitUntil([&] { return placings.back() == c.placedFor; }));
        xd::syncWithDesktop();
        xd::handleEventsAWhile();
        EXPECT_EQ(placings.back(), c.placedFor);
    }
}

// A dialog is centred on the frame the manager reports for the window it serves
// (_NET_FRAME_EXTENTS), which Qt may not know of: Qt takes a window's frame from the manager's
// report only where the manager names the report among what it supports, else from the window's
// parents (none, where a manager frames without reparenting). Here the manager names nothing and
// reports a title bar, and both kinds of dialog stand on its middle.
TEST(RealDisplay, ADialogIsCentredOnTheFrameTheManagerReportsForTheWindowItServes)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    if (xd::underWindowManager())
        GTEST_SKIP() << "a manager of the test's own needs a display without one";
    struct Case {
        const char* what;
        // Opens the dialog over the home window; `atDialog` sees it while it is open.
        void (*open)(ExamApp&, StandInManager&, const std::function<void(QWidget&)>& atDialog);
    };
    const Case cases[] = {
        { "a form shown as a dialog",
            [](ExamApp& a, StandInManager& wm, const std::function<void(QWidget&)>& atDialog) {
                a.driver->answerModal([&a, &wm, atDialog](plat::Form& f) {
                    atDialog(*f.hWnd());
                    // Shown, for the driver's click.
                    wm.map(xcb_window_t(f.hWnd()->winId()));
                    auto& box = a.sys->form<widgets::FrmMTMSGBOX>();
                    a.driver->click(box.ui().LblClick[1].control());
                });
                widgets::ask(*a.sys, QStringLiteral("删除试卷"), QStringLiteral("？"),
                    widgets::kMsgIconQuestion);
            } },
        { "a standard message box",
            [](ExamApp& a, StandInManager&, const std::function<void(QWidget&)>& atDialog) {
                auto boxes
                    = plat::makeRealServices(a.out(QStringLiteral("taskbar-desktop-test.ini")))
                          .messageBoxes;
                xd::whenAMessageBoxShows([atDialog](QMessageBox& box) {
                    atDialog(box);
                    box.reject();
                });
                boxes->open({ .text = QStringLiteral("？"), .title = QStringLiteral("随机试卷") });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInManager wm;
        ASSERT_TRUE(wm.ok()) << "the root window's requests are another's";
        ExamApp a;
        a.readModuleOnTheRealScreen();
        a.home().show();
        QWidget& home = *a.home().hWnd();
        const xcb_window_t homeId = xcb_window_t(home.winId());
        wm.map(homeId);
        ASSERT_TRUE(xd::waitUntil([&] { return xd::viewable(home.winId()); }));
        // _NET_FRAME_EXTENTS: left, right, top, bottom.
        wm.setProperty(homeId, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, { 0, 0, 40, 0 });
        QGuiApplication::sync();
        const QRect framed = home.geometry().marginsAdded(QMargins(0, 40, 0, 0));
        ASSERT_NE(home.frameGeometry(), framed) << "Qt knows the frame: nothing to tell apart";

        std::optional<QRect> placed;
        c.open(a, wm, [&](QWidget& dialog) { placed = dialog.geometry(); });
        ASSERT_TRUE(placed) << "no dialog";
        // The dialog has no frame of its own here: its window is what is centred.
        EXPECT_LE((placed->center() - framed.center()).manhattanLength(), 1)
            << xd::shown(*placed) << " over " << xd::shown(framed);
    }
}
