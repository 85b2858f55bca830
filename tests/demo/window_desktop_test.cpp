// The demonstration's window on a real X desktop while its steps run: one window, mapped and
// painted all the time. Run under openbox and without a window manager
// (tests/realdisplay.sh), e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" tests/realdisplay.sh openbox
//   build/tests/tests_demo --gtest_filter='RealDisplay.*'

#include "demo/frmyanshi.h"
#include "exercise/frmtm.h"
#include "support/samplepractice.h"
#include "support/xdesktop.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using namespace testsupport::desktop;

// The share of pure black among the pixels of a rectangle of the screen.
double blackShare(const QRect& onScreen)
{
    const QImage shot
        = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(onScreen).convertToFormat(
            QImage::Format_RGB32);
    long long black = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            black += (row[x] & 0xFFFFFF) == 0;
    }
    return shot.isNull() ? 1.0 : double(black) / (double(shot.width()) * shot.height());
}

// Unit 1, question 1: every step took the top-most state away and the pointer gave it back, and
// each change re-created the window, hidden: it was unmapped 4 times and replaced by 5 native
// windows, and under openbox the screen showed black for up to 250 ms each time.
TEST(RealDisplay, TheDemonstrationWindowStaysMappedAndPaintedThroughItsSteps)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    testsupport::SamplePractice p(0, 1);
    p.driver.advance(500); // the panel's button set
    auto& tm = p.sys.form<exercise::FrmTm>();
    waitUntilViewable(tm);
    auto& yan = p.sys.form<demo::FrmYanShi>();
    clickAt(tm.ui().CmdGN[exercise::cmd::Demonstration].control());
    p.driver.advance(200);
    ASSERT_TRUE(yan.visible());
    waitUntilViewable(yan);
    const WId id = yan.hWnd()->winId();
    ASSERT_TRUE(xWindow(id).viewable);

    int samples = 0;
    double blackest = 0;
    while (yan.isLoaded() && yan.DemoStep < 3 && samples < 100) {
        p.driver.advance(100);
        syncWithDesktop(); // what the step asked of the X server has reached it
        if (!yan.isLoaded())
            break;
        ++samples;
        ASSERT_EQ(hex(yan.hWnd()->winId()).toStdString(), hex(id).toStdString())
            << "a new native window at step " << yan.DemoStep;
        const XWindow x = xWindow(id);
        ASSERT_TRUE(x.viewable) << "unmapped at step " << yan.DemoStep;
        blackest = std::max(blackest, blackShare(x.rect));
    }
    EXPECT_GE(yan.DemoStep, 3) << "two steps done";
    EXPECT_GE(samples, 10);
    EXPECT_LT(blackest, 0.5) << "a black window";
    screenshot(
        testsupport::outputDir() + QStringLiteral("/demo-window-%1.png").arg(windowManagerName()));
}

} // namespace
