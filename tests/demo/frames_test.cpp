// Frames of a demonstration as a person sees them: the arrow gliding towards its target and the
// drawn context menu with its submenu. Offscreen the window is rendered; under a display, e.g.
//   xvfb-run -a env QT_QPA_PLATFORM=xcb tests_demo --gtest_filter='RealDisplay.*'
// the real window is grabbed from the screen.

#include "demorun.h"

#include "exercise/frmtm.h"
#include "support/testsupport.h"
#include "support/xdesktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Grab = std::function<QImage(demo::FrmYanShi&)>;

QPoint pixelOf(demo::FrmYanShi& w, QPointF twips)
{
    const double tpp = w.ui().Label1.tppX();
    return { int(twips.x() / tpp), int(twips.y() / tpp) };
}

// The darkest and the lightest grey within a pixel of a point.
std::pair<int, int> greysAround(const QImage& frame, QPoint p)
{
    int darkest = 255, lightest = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int g = qGray(frame.pixel(p + QPoint(dx, dy)));
            darkest = std::min(darkest, g);
            lightest = std::max(lightest, g);
        }
    return { darkest, lightest };
}

// The arrow at the pointer: its dark outline on the left edge, white inside.
::testing::AssertionResult arrowAt(demo::FrmYanShi& w, const QImage& frame)
{
    auto& ui = w.ui();
    const plat::Line& edge = ui.LPoint[0];
    const plat::Line& fill = ui.LPoinB[0];
    const QPoint dark = pixelOf(w, { edge.x1(), (edge.y1() + edge.y2()) / 2 });
    const QPoint white = pixelOf(w, { fill.x1(), (fill.y1() + fill.y2()) / 2 });
    if (const int g = greysAround(frame, dark).first; g >= 80)
        return ::testing::AssertionFailure()
            << "no outline at " << dark.x() << ", " << dark.y() << " (darkest " << g << ")";
    if (const int g = greysAround(frame, white).second; g <= 230)
        return ::testing::AssertionFailure()
            << "no fill at " << white.x() << ", " << white.y() << " (lightest " << g << ")";
    return ::testing::AssertionSuccess();
}

// The drawn menu: a white body with its entries' text, the arrow on it.
::testing::AssertionResult menuDrawn(demo::FrmYanShi& w, const QImage& frame)
{
    auto& ui = w.ui();
    const plat::Label& body = ui.LRightSub.visible() ? ui.LRightSub : ui.LRightMMenu;
    const QPoint inside = pixelOf(w, { body.left() + 150, body.top() + 45 });
    if ((frame.pixel(inside) & 0xFFFFFF) != 0xFFFFFFu)
        return ::testing::AssertionFailure()
            << "the menu's body is not white at " << inside.x() << ", " << inside.y();
    bool text = false;
    (ui.LRightSub.visible() ? ui.LRS : ui.LRM2).forEach([&](plat::Label& l) {
        if (!l.visible() || l.caption().isEmpty())
            return;
        for (int x = 0; x < int(l.width() / 15); ++x)
            text
                = text || qGray(frame.pixel(pixelOf(w, { l.left() + 15 * x, l.top() + 90 }))) < 100;
    });
    if (!text)
        return ::testing::AssertionFailure() << "no entry text in the drawn menu";
    return arrowAt(w, frame);
}

// A frame that shows what `drawn` looks for. A rendered frame is whole at once; the screen
// shows a real window's frame in the X server's and the window manager's own time (a
// compositing manager on a busy machine drew its part late): it is grabbed again until it
// shows it, within the deadline.
::testing::AssertionResult frameShowing(const Grab& grab, demo::FrmYanShi& w, QImage& frame,
    ::testing::AssertionResult (*drawn)(demo::FrmYanShi&, const QImage&))
{
    return testsupport::desktop::waitUntil([&] {
        frame = grab(w);
        return drawn(w, frame);
    });
}

// "使用横排文字工具右击文字，将消除锯齿的方式设置为“浑厚”": a glide, then the context menu
// and its submenu. `beforeStart` runs once the practice windows are shown.
void framesOfADemonstration(const Grab& grab, const QString& prefix,
    const std::function<void(testsupport::DemoRun&)>& beforeStart = {})
{
    testsupport::DemoRun run(4, 16);
    if (beforeStart)
        beforeStart(run);
    run.start();
    ASSERT_TRUE(run.yan.isLoaded());
    demo::FrmYanShi& w = run.yan;
    const QString out = testsupport::outputDir();

    std::vector<QPoint> tips;
    int glideFrames = 0, menuFrames = 0;
    for (int t = 0; t < 200 && w.isLoaded() && menuFrames < 2; ++t) {
        run.driver.advance(100);
        if (!w.isLoaded())
            break;
        auto& ui = w.ui();
        if (ui.LRightSub.visible() || ui.LRightMMenu.visible()) {
            if (menuFrames == 1 && !ui.LRightSub.visible())
                continue;
            QImage frame;
            EXPECT_TRUE(frameShowing(grab, w, frame, menuDrawn));
            frame.save(out + QStringLiteral("/%1-menu-%2.png").arg(prefix).arg(++menuFrames));
            continue;
        }
        if (ui.Timer2.enabled() && glideFrames < 4 && !ui.ImgICO.visible()) {
            QImage frame;
            EXPECT_TRUE(frameShowing(grab, w, frame, arrowAt));
            frame.save(out + QStringLiteral("/%1-glide-%2.png").arg(prefix).arg(++glideFrames));
            tips.push_back(pixelOf(w, { double(w.PointerX), double(w.PointerY) }));
        }
    }
    EXPECT_EQ(menuFrames, 2); // the menu, then the menu with its submenu
    ASSERT_GE(tips.size(), 3u);
    EXPECT_NE(tips.front(), tips.back()); // the arrow moved between the frames
}

TEST(DemoRendering, TheArrowGlidesAndTheContextMenuIsDrawn)
{
    framesOfADemonstration(
        [](demo::FrmYanShi& w) {
            return testsupport::HeadlessDriver::render(w).convertToFormat(QImage::Format_RGB32);
        },
        QStringLiteral("demo-offscreen"));
}

TEST(RealDisplay, TheDemonstrationOnAVirtualDisplay)
{
    SKIP_WITHOUT_DISPLAY();
    framesOfADemonstration(
        [](demo::FrmYanShi& w) {
            testsupport::HeadlessDriver::processEvents();
            QWidget* window = w.hWnd();
            // A window manager maps and places the window in its own time.
            EXPECT_TRUE(testsupport::desktop::waitUntil([window] {
                return window->windowHandle()->isExposed();
            })) << "not exposed";
            // Paint now and wait for the X server to have it, so the grab is not a frame behind.
            // The demonstration's clock stands still while the frame is read: the caller grabs
            // again until the screen shows the frame.
            window->repaint();
            QGuiApplication::sync();
            const QRect onScreen(window->mapToGlobal(QPoint(0, 0)), window->size());
            return QGuiApplication::primaryScreen()
                ->grabWindow(0)
                .toImage()
                .copy(onScreen)
                .convertToFormat(QImage::Format_RGB32);
        },
        QStringLiteral("demo-xcb"),
        [](testsupport::DemoRun& run) {
            // A learner starts it from the panel on the screen. Started at once, the practice
            // windows were hidden again while mutter was still taking them, and it showed the
            // panel all the same, over the arrow's way.
            testsupport::desktop::waitUntilViewable(run.main);
            testsupport::desktop::waitUntilViewable(run.sys.form<exercise::FrmTm>());
        });
}

} // namespace
