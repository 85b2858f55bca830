// Which windows a task bar lists, on a real X desktop: the learner's main windows (the home
// window, the login, the simulated window, the demonstration, the score sheet) and no window
// that belongs to another (the question panel, the picture window; the dialogs are checked with
// the rest of a dialog's make, xdesktop.h's expectDialogOf). IceWM listed the panel, the picture
// and every dialog with the same title as the simulated window, and a click on the picture's
// entry took the learner's keyboard.
#include "demo/frmyanshi.h"
#include "exam/frmchengji.h"
#include "exam/frmlogon.h"
#include "examapp.h"
#include "exercise/frmpicture.h"
#include "exercise/frmtm.h"
#include "support/xdesktop.h"
#include "workspace/frmmain.h"

#include <gtest/gtest.h>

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
