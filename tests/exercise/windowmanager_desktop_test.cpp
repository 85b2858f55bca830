// Whether a window manager runs, on a real X display: known from the root window's entry and the
// X server's notices of its changes, not asked again at every step load.

#include "platform/dialogwindow.h"
#include "support/xdesktop.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace testsupport::desktop;

// Requests the program sends the X server from here on are counted by the sequence numbers of
// two requests that need no answer.
uint32_t nextSequence() { return xcb_no_operation(xConnection()).sequence; }

// Every step load asks whether a manager runs (to raise a window itself or leave it to the
// manager), and each asking was two round trips to the X server: 0.1 ms without a manager, up to
// 0.23 ms under openbox.
TEST(RealDisplay, WhetherAManagerRunsIsAskedOfTheXServerOnlyOnce)
{
    SKIP_WITHOUT_DISPLAY();
    EXPECT_EQ(plat::windowManagerRuns(), underWindowManager());
    const uint32_t before = nextSequence();
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ(plat::windowManagerRuns(), underWindowManager());
    EXPECT_EQ(nextSequence() - before, 1u) << "requests sent to learn it again";
}

// The answer follows a manager that starts or stops: it names its check window on the root
// (EWMH's _NET_SUPPORTING_WM_CHECK, set on the check window too), and a manager that stops
// destroys that window and may leave the root's entry behind. Played here by the test on a
// display without a manager.
TEST(RealDisplay, WhetherAManagerRunsFollowsOneThatStartsOrStops)
{
    SKIP_WITHOUT_DISPLAY();
    if (underWindowManager())
        GTEST_SKIP() << "the root's entry is the running manager's";
    xcb_connection_t* c = xConnection();
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const auto name = [&](xcb_window_t on, xcb_window_t named) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, check, XCB_ATOM_WINDOW, 32, 1, &named);
    };
    const auto newWindow = [&] {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, rootWindow(), -10, -10, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        return w;
    };
    ASSERT_FALSE(plat::windowManagerRuns());

    const xcb_window_t first = newWindow();
    name(first, first);
    name(rootWindow(), first);
    xcb_flush(c);
    EXPECT_TRUE(waitUntil([] { return plat::windowManagerRuns(); })) << "a manager started";

    xcb_destroy_window(c, first); // the root's entry left behind
    xcb_flush(c);
    EXPECT_TRUE(waitUntil([] { return !plat::windowManagerRuns(); })) << "the manager stopped";

    // A window that does not name itself is no manager's check window.
    const xcb_window_t other = newWindow(), second = newWindow();
    name(second, other);
    name(rootWindow(), second);
    xcb_flush(c);
    syncWithDesktop();
    EXPECT_FALSE(plat::windowManagerRuns()) << "a window that names another";
    name(second, second);
    name(rootWindow(), second); // a manager names the root's entry last
    xcb_flush(c);
    EXPECT_TRUE(waitUntil([] { return plat::windowManagerRuns(); })) << "a second manager";

    xcb_delete_property(c, rootWindow(), check);
    for (const xcb_window_t w : { other, second })
        xcb_destroy_window(c, w);
    xcb_flush(c);
    EXPECT_TRUE(waitUntil([] { return !plat::windowManagerRuns(); })) << "the entry removed";
}

} // namespace
