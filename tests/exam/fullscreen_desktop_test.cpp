// The examination's full-screen windows on a real X desktop: the login (both its pages) and the
// score sheet cover the screen and paint all of it, as shown and after each state a window
// manager can give them (restored from maximised, maximised, full screen and back, minimised
// and restored). Their design puts an 800 x 600 page on a window of the screen's size: the
// login's pages at its top-left corner, the score sheet's in its middle, the window's back
// colour all around. Run under openbox and without a window manager (tests/realdisplay.sh), e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" tests/realdisplay.sh openbox
//   build/tests/tests_exam --gtest_filter='RealDisplay.*'

#include "exam/examflow.h"
#include "exam/frmchengji.h"
#include "exam/frmlogon.h"
#include "examapp.h"
#include "support/xdesktop.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using examtest::ExamApp;
using testsupport::HeadlessDriver;
using namespace testsupport::desktop;

// The pages' design size, 12000 x 9000 twips, in pixels at 96 dpi; the windows' back colours.
constexpr QSize kFullScreenPage(800, 600);
const QColor kLoginBackColour(64, 128, 128);
const QColor kSheetBackColour(246, 249, 254);

// What the screen shows of a full-screen window: where the X server has it, and the pixels that
// are not as the design draws them.
struct Coverage {
    XWindow window;
    QImage shot;
    int beyond = 0; // pixels beyond the page not in the back colour
    QPoint firstBeyond;
    int onPage = 0; // pixels of the page not as the window renders them
};
// Where a window draws its page: at its corner (the login) or in its middle (the score sheet).
using PagePlace = std::function<QRect(const QRect& window)>;

Coverage coverage(plat::Form& f, const PagePlace& pageIn, const QColor& back, const QRect& area)
{
    Coverage c;
    c.window = xWindow(f.hWnd()->winId());
    const QRect page = pageIn(c.window.rect);
    c.shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    const QImage own = HeadlessDriver::render(f).convertToFormat(QImage::Format_RGB32);
    const QRgb backRgb = back.rgb() & 0xFFFFFF;
    for (int y = 0; y < c.shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(c.shot.constScanLine(y));
        for (int x = 0; x < c.shot.width(); ++x) {
            const QRgb seen = line[x] & 0xFFFFFF;
            if (!area.contains(x, y))
                continue; // the desktop's own task bar
            if (page.contains(x, y)) {
                const QPoint inWindow = QPoint(x, y) - c.window.rect.topLeft();
                c.onPage += !own.valid(inWindow) || (own.pixel(inWindow) & 0xFFFFFF) != seen;
            } else if (seen != backRgb && c.beyond++ == 0) {
                c.firstBeyond = QPoint(x, y);
            }
        }
    }
    return c;
}

// The window covers the screen, or the part of it a window manager's task bar leaves (IceWM's,
// when maximised); on `page` (screen pixels) stands what the window renders there; every other
// pixel of that part is the back colour. A window left at its page's size, or painting only part
// of itself, leaves the screen's black or a colour of its own beyond the page. The window is
// given time to paint after a change.
void expectPaintsTheScreen(
    plat::Form& f, const PagePlace& page, const QColor& back, const char* state)
{
    SCOPED_TRACE(state);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = workArea();
    // A text box's caret may blink between the screen's picture and the window's rendering.
    const int caret = kFullScreenPage.width() * kFullScreenPage.height() / 100;
    const auto covers = [&](const QRect& r) { return r == screen || r == area; };
    const auto painted = [&](const Coverage& c) {
        return c.window.viewable && covers(c.window.rect) && c.beyond == 0 && c.onPage <= caret;
    };
    Coverage c;
    if (waitUntil([&] {
            c = coverage(f, page, back, area);
            return painted(c);
        }))
        return;
    EXPECT_TRUE(c.window.viewable);
    EXPECT_TRUE(covers(c.window.rect)) << c.window.rect.x() << "," << c.window.rect.y() << " "
                                       << c.window.rect.width() << "x" << c.window.rect.height();
    EXPECT_EQ(c.beyond, 0) << "pixels beyond the page not in the back colour, the first at "
                           << c.firstBeyond.x() << "," << c.firstBeyond.y() << ": "
                           << QColor(c.shot.pixel(c.firstBeyond)).name().toStdString();
    EXPECT_LE(c.onPage, caret) << "pixels of the page not as rendered";
    c.shot.save(testsupport::outputDir()
        + QStringLiteral("/fullscreen-%1-%2-%3.png")
              .arg(windowManagerName(), f.name(), QString::fromLatin1(state).replace(u' ', u'-')));
}

// Each state a window manager gives a window at a pager's request, the check after each.
// Without a manager nothing answers: the window must paint all it covers all the same.
void throughTheManagersStates(plat::Form& f, const std::function<void(const char*)>& check)
{
    const WId id = f.hWnd()->winId();
    const char* maxV = "_NET_WM_STATE_MAXIMIZED_VERT";
    const char* maxH = "_NET_WM_STATE_MAXIMIZED_HORZ";
    check("as shown");
    changeWindowState(id, StateChange::Remove, maxV, maxH);
    check("restored from maximised");
    changeWindowState(id, StateChange::Add, maxV, maxH);
    check("maximised again");
    changeWindowState(id, StateChange::Add, "_NET_WM_STATE_FULLSCREEN");
    check("full screen");
    changeWindowState(id, StateChange::Remove, "_NET_WM_STATE_FULLSCREEN");
    check("back from full screen");
    if (underWindowManager()) {
        xdo({ QStringLiteral("windowminimize"), hex(id) });
        xdo({ QStringLiteral("windowactivate"), hex(id) });
        waitUntilViewable(f);
        check("minimised and restored");
    }
}

TEST(RealDisplay, TheLoginAndTheScoreSheetPaintAllTheyCoverInEveryState)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    ExamApp app;
    app.readModuleOnTheRealScreen();
    ASSERT_EQ(app.st().ScaleX, 1.0) << "not at 96 dpi";
    app.openLogin();
    auto& logon = app.sys->form<exam::FrmLogon>();
    ASSERT_TRUE(logon.ui().Picture1.visible());
    waitUntilViewable(logon);
    const PagePlace corner
        = [](const QRect& window) { return QRect(window.topLeft(), kFullScreenPage); };
    throughTheManagersStates(logon,
        [&](const char* state) { expectPaintsTheScreen(logon, corner, kLoginBackColour, state); });
    // The confirmation page stays while the test's clock stands still.
    app.driver->click(logon.ui().CmdLog);
    ASSERT_TRUE(logon.ui().Picture2.visible());
    expectPaintsTheScreen(logon, corner, kLoginBackColour, "confirmation page");

    app.driver->advance(700); // the bar fills; the examination starts
    ASSERT_FALSE(logon.isLoaded());
    app.confirmHandIn();
    exam::openHandIn(*app.sys);
    auto& sheet = app.sys->form<exam::FrmChengji>();
    ASSERT_TRUE(sheet.visible());
    app.driver->advance(100); // the page is centred
    waitUntilViewable(sheet);
    // The sheet centres its page once, in the window as shown: maximised under IceWM, above
    // the task bar; made full screen later, it keeps the page there.
    std::optional<QRect> shownIn;
    const PagePlace middle = [&shownIn](const QRect& window) {
        if (!shownIn)
            shownIn = window;
        const QSize margin = (shownIn->size() - kFullScreenPage) / 2;
        return QRect(shownIn->topLeft() + QPoint(margin.width(), margin.height()), kFullScreenPage);
    };
    throughTheManagersStates(sheet,
        [&](const char* state) { expectPaintsTheScreen(sheet, middle, kSheetBackColour, state); });
}

} // namespace
