// Windows of a fixed design size on a real X desktop: the size they tell the window manager,
// what it offers for them, and what a pager's maximise, full screen and minimise do to them.
// Run without a window manager and under openbox, xfwm4 and IceWM (tests/realdisplay.sh), e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" tests/realdisplay.sh openbox
//   build/tests/tests_exercise --gtest_filter='RealDisplay.*'

#include "demo/frmyanshi.h"
#include "exercise/frmpicture.h"
#include "exercise/frmtm.h"
#include "home/homefixture.h"
#include "platform/runtime.h"
#include "shell/frmstart.h"
#include "support/samplepractice.h"
#include "support/xdesktop.h"
#include "workspace/frmmain.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QRegularExpression>
#include <QWidget>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

using testsupport::HeadlessDriver;
using testsupport::SampleHome;
using namespace testsupport::desktop;

// Design sizes in pixels at 96 dpi (15 twips a pixel): the home, simulated and demonstration
// windows 12000 x 9000 twips, the panel 4980 x 3630, its folded strip 810 x 870.
constexpr QSize kWindowSize(800, 600);
constexpr QSize kPanelSize(332, 242);
constexpr QSize kStripSize(54, 58);

// The size the window manager is told and what it offers; then a pager asks it to maximise
// the window, to make it full screen and to minimise it: the window stays on the screen at its
// size and place, in the normal state, and one that may be minimised comes back when activated.
// The window managers differ in what they offer a window of one size (IceWM offers full screen
// and resizing too); what they do with it is the same.
void expectFixedWindow(plat::Form& f, QSize design, bool minimisable)
{
    SCOPED_TRACE(f.name().toStdString());
    const WId id = f.hWnd()->winId();
    // Placed by the window manager in its own time (a new size too, after a fold).
    EXPECT_TRUE(waitFor([&] { return xWindow(id).rect.size(); }, design));
    syncWithDesktop();
    const ManagedWindow m = managedWindow(id);
    EXPECT_EQ(m.minSize, design);
    EXPECT_EQ(m.maxSize, design);
    if (underWindowManager()) {
        for (const char* refused : { "MAXIMIZE_HORZ", "MAXIMIZE_VERT" })
            EXPECT_FALSE(m.allowedActions.contains(QString::fromLatin1(refused))) << refused;
        if (minimisable) {
            EXPECT_TRUE(m.allowedActions.contains(QStringLiteral("MINIMIZE")));
        }
    }
    const QRect before = xWindow(id).rect;

    // At its size and place, in the normal state for the window manager and the program.
    const auto normal = [&]() -> ::testing::AssertionResult {
        const XWindow w = xWindow(id);
        QStringList grown;
        for (const QString& state : wmStates(id))
            if (state.startsWith(QStringLiteral("MAXIMIZED"))
                || state == QStringLiteral("FULLSCREEN"))
                grown << state;
        if (w.viewable && w.rect == before && grown.isEmpty() && f.windowState() == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << shown(w) << " (placed at " << shown(before) << "), states " << shown(grown)
            << ", the program's state " << f.windowState();
    };
    requestWindowState(id, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    EXPECT_TRUE(waitUntil(normal)) << "after a maximise";
    requestWindowState(id, "_NET_WM_STATE_FULLSCREEN");
    EXPECT_TRUE(waitUntil(normal)) << "after a full screen";
    xdo({ QStringLiteral("windowminimize"), hex(id) });
    // As the task bar or Alt+Tab brings a window back.
    const auto activate = [&](plat::Form& listed) {
        xdo({ QStringLiteral("windowactivate"), hex(listed.hWnd()->winId()) });
    };
    if (minimisable && underWindowManager()) {
        EXPECT_TRUE(waitFor([&] { return f.windowState(); }, 1)) << "after a minimise";
        activate(f);
    } else {
        // Back at once, or minimised with the window it belongs to (openbox), which is listed
        // and brings both back.
        const auto back = waitUntil([&]() -> ::testing::AssertionResult {
            if (f.owner() && f.owner()->windowState())
                return ::testing::AssertionSuccess();
            return viewable(id);
        });
        if (!xWindow(id).viewable) {
            ASSERT_TRUE(f.owner()) << "minimised, and nothing brings it back: " << back.message();
            EXPECT_EQ(f.owner()->windowState(), 1)
                << "minimised without its owner: " << back.message();
            activate(*f.owner());
        }
    }
    EXPECT_TRUE(waitUntil(normal)) << "after a minimise";
}

// Maximised or made full screen, the simulated window showed its picture in a corner with grey
// beyond and the panel covered the screen (folding left it so); a minimised panel stayed hidden
// and a minimised demonstration left a black screen until it ended.
TEST(RealDisplay, WindowsOfAFixedSizeKeepItAndThoseThatMustStayCannotBeMinimised)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    SampleHome h;
    h.sys->form<shell::FrmStart>().show();
    h.driver->advance(100);
    ASSERT_TRUE(h.home().visible());
    ASSERT_EQ(h.home().pixelGeometry().size(), kWindowSize) << "not at 96 dpi";
    waitUntilViewable(h.home());
    expectFixedWindow(h.home(), kWindowSize, true);
    // Its own "—" minimises it, and it stays in the task bar, whence it comes back. Xfce left a
    // minimised home window out of its task bar and Alt+Tab, and KDE refused the minimise.
    if (underWindowManager()) {
        const WId home = h.home().hWnd()->winId();
        EXPECT_FALSE(wmStates(home).contains(QStringLiteral("SKIP_TASKBAR")));
        clickAt(h.button(2).control());
        EXPECT_TRUE(waitFor([&] { return h.home().windowState(); }, 1)) << "not minimised";
        EXPECT_TRUE(waitUntil([&] { return !xWindow(home).viewable; })) << "still shown";
        EXPECT_FALSE(wmStates(home).contains(QStringLiteral("SKIP_TASKBAR")));
        xdo({ QStringLiteral("windowactivate"), hex(home) });
        EXPECT_TRUE(waitUntil([&] { return viewable(home); })) << "not back";
        EXPECT_TRUE(waitFor([&] { return h.home().windowState(); }, 0));
    }

    // The first unit's practice.
    h.driver->clickForm(h.home(), HeadlessDriver::centreInForm(h.button(4).control()));
    h.driver->clickForm(h.home(), HeadlessDriver::centreInForm(h.button(20).control()));
    h.driver->advance(500);
    auto& main = h.sys->form<workspace::FrmMain>();
    auto& tm = h.sys->form<exercise::FrmTm>();
    ASSERT_TRUE(tm.visible());
    waitUntilViewable(tm);
    expectFixedWindow(main, kWindowSize, true);
    expectFixedWindow(tm, kPanelSize, false);

    // Folded, the panel keeps the size of its strip; unfolded, its own again.
    clickAt(tm.ui().LblZXH.control());
    ASSERT_TRUE(waitUntil([&] { return tm.ui().FrmZXH.visible(); })) << "not folded";
    expectFixedWindow(tm, kStripSize, false);
    clickAt(tm.ui().Command2);
    ASSERT_TRUE(waitUntil([&] { return !tm.ui().FrmZXH.visible(); })) << "not unfolded";
    expectFixedWindow(tm, kPanelSize, false);

    auto& yan = h.sys->form<demo::FrmYanShi>();
    clickAt(tm.ui().CmdGN[exercise::cmd::Demonstration].control());
    h.driver->advance(200);
    ASSERT_TRUE(yan.visible());
    waitUntilViewable(yan);
    expectFixedWindow(yan, kWindowSize, false);
    // The only window the program shows while it runs: a learner who switched away finds it in
    // the task bar.
    EXPECT_FALSE(wmStates(yan.hWnd()->winId()).contains(QStringLiteral("SKIP_TASKBAR")));
    screenshot(testsupport::outputDir()
        + QStringLiteral("/fixedwindows-%1-demonstration.png").arg(windowManagerName()));
}

// The question's picture window enters the top-most band once shown; hidden by the panel's
// button and shown again, it stood on the screen under a native window the program no longer
// knew (the platform had re-created it at the showing).
TEST(RealDisplay, AWindowMadeTopMostWhileShownIsTheWindowTheProgramKnowsWhenShownAgain)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    testsupport::SamplePractice p(0, 1);
    auto& picture = p.sys.form<exercise::FrmPicture>();
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        picture.showCentred();
        p.driver.advance(100); // sized, centred and made top-most
        waitUntilViewable(picture);
        const WId id = picture.hWnd()->winId();
        EXPECT_TRUE(viewable(id));
        if (underWindowManager()) {
            EXPECT_TRUE(waitUntil([&]() -> ::testing::AssertionResult {
                const QStringList states = wmStates(id);
                if (states.contains(QStringLiteral("ABOVE")))
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "states " << shown(states);
            }));
        }
        // Hidden, the window may be gone: the platform drops it, to make it afresh.
        picture.hide();
        EXPECT_TRUE(waitUntil([&] { return !xWindow(id, true).viewable; })) << "still shown";
    }
}

// The window manager answers each request in its own time, and an answer taken late has the
// platform believe the window is where that request put it: while the panel follows a drag, the
// answer to one move, taken after the next was asked. A move back to the place it believed in
// was left out as a request that changed nothing, and the window stayed where the newer request
// put it. The late answer is sent here as a manager sends its own.
TEST(RealDisplay, AMoveToWhereALateAnswerSaysTheWindowIsStillMovesIt)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    testsupport::SamplePractice p(0, 1);
    auto& tm = p.sys.form<exercise::FrmTm>();
    ASSERT_TRUE(waitUntilViewable(tm));
    const WId id = tm.hWnd()->winId();
    ASSERT_TRUE(waitFor([&] { return xWindow(id).rect; }, tm.pixelGeometry()));
    syncWithDesktop();
    const QRect docked = xWindow(id).rect;
    const QRect moved = docked.translated(-120, -80);

    xcb_configure_notify_event_t late {};
    late.response_type = XCB_CONFIGURE_NOTIFY;
    late.event = xcb_window_t(id);
    late.window = xcb_window_t(id);
    late.x = int16_t(moved.x());
    late.y = int16_t(moved.y());
    late.width = uint16_t(moved.width());
    late.height = uint16_t(moved.height());
    xcb_send_event(xConnection(), 0, xcb_window_t(id), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&late));
    xcb_flush(xConnection());
    ASSERT_TRUE(waitFor([&] { return tm.hWnd()->geometry(); }, moved));

    const plat::Runtime& rt = tm.runtime();
    tm.move(moved.x() * rt.twipsPerPixelX(), moved.y() * rt.twipsPerPixelY());
    EXPECT_TRUE(waitFor([&] { return xWindow(id).rect; }, moved));
    EXPECT_EQ(tm.pixelGeometry(), moved);
}

// The ICCCM state of a window, told as its manager tells it, on a display without one.
constexpr uint32_t kNormal = 1, kIconic = 3;
void tellWmState(WId id, uint32_t state)
{
    const xcb_atom_t wmState = atom("WM_STATE");
    const uint32_t data[] = { state, XCB_WINDOW_NONE };
    xcb_change_property(
        xConnection(), XCB_PROP_MODE_REPLACE, xcb_window_t(id), wmState, wmState, 32, 2, data);
    xcb_flush(xConnection());
}

// A window manager can tell a window minimised for a moment as it takes it: kwin_x11 did so with
// the question panel just shown. The program shows the panel again at once, and it took the focus
// from the simulated window, so the first key of the practice went to the panel; a window the
// program leaves minimised was not given what the program asked of it meanwhile once it was back:
// the panel's fold was lost, and the unfolded panel covered the dialog the fold had made room
// for. Told here as a manager tells it, on a display without one.
TEST(RealDisplay, AWindowToldMinimisedForAMomentComesBackAsTheProgramLeftIt)
{
    SKIP_WITHOUT_DISPLAY();
    if (underWindowManager())
        GTEST_SKIP() << "a window's ICCCM state is its manager's to tell";
    ASSERT_SAMPLE_MODULE();
    testsupport::SamplePractice p(0, 1);
    auto& main = p.sys.form<workspace::FrmMain>();
    auto& tm = p.sys.form<exercise::FrmTm>();
    ASSERT_TRUE(waitUntilViewable(tm));
    main.activate();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == main.hWnd(); }));

    {
        SCOPED_TRACE("the panel, shown again at once");
        // The program may show it again before a wait would see it minimised.
        struct MinimiseSeen : QObject {
            bool seen = false;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::WindowStateChange
                    && static_cast<QWidget*>(o)->isMinimized())
                    seen = true;
                return false;
            }
        } minimise;
        tm.hWnd()->installEventFilter(&minimise);
        tellWmState(tm.hWnd()->winId(), kIconic);
        EXPECT_TRUE(waitUntil([&] { return minimise.seen; })) << "not told minimised";
        EXPECT_TRUE(waitUntil([&] { return !tm.hWnd()->isMinimized(); })) << "not shown again";
        tm.hWnd()->removeEventFilter(&minimise);
        syncWithDesktop();
        handleEventsAWhile();
        EXPECT_TRUE(viewable(tm.hWnd()->winId()));
        EXPECT_EQ(QApplication::activeWindow(), main.hWnd());
    }
    {
        SCOPED_TRACE("the simulated window, moved while minimised");
        const WId id = main.hWnd()->winId();
        const QRect moved = xWindow(id).rect.translated(-90, -60);
        tellWmState(id, kIconic);
        ASSERT_TRUE(waitUntil([&] { return main.windowState() == 1; })) << "not told minimised";
        const plat::Runtime& rt = main.runtime();
        main.move(moved.x() * rt.twipsPerPixelX(), moved.y() * rt.twipsPerPixelY());
        tellWmState(id, kNormal);
        ASSERT_TRUE(waitUntil([&] { return main.windowState() == 0; })) << "not told back";
        EXPECT_TRUE(waitFor([&] { return xWindow(id).rect; }, moved));
        EXPECT_EQ(main.pixelGeometry(), moved);
    }
}

} // namespace
