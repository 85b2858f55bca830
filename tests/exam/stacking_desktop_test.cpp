// A modal dialog of a paper stands above every window of the program while it is up, on a real X
// desktop, without a window manager and under each one the tests run under. Under openbox the
// hand-in warning opened below the question's picture window (its text and most of its buttons
// hidden, the picture not movable while it blocked), and the question panel hid the lower right
// corner of the view-answer notice.
#include "examapp.h"
#include "exercise/frmpicture.h"
#include "exercise/frmtm.h"
#include "support/xdesktop.h"
#include "workspace/frmmain.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using examtest::ExamApp;
namespace xd = testsupport::desktop;

struct StackingCase {
    const char* name;
    // The panel's command that opens the dialog.
    int command;
    bool pictureShown;
};

const StackingCase kStackingCases[] = {
    { "hand-in warning over the picture window", exercise::cmd::HandIn, true },
    { "view-answer notice over the panel", exercise::cmd::ViewAnswer, false },
};

TEST(RealDisplay, AModalDialogStandsAboveEveryWindowOfTheProgram)
{
    SKIP_WITHOUT_DISPLAY();
    ASSERT_SAMPLE_MODULE();
    for (const StackingCase& c : kStackingCases) {
        SCOPED_TRACE(c.name);
        ExamApp a;
        a.readModuleOnTheRealScreen();
        a.startPaper();
        a.driver->advance(1000);
        auto& tm = a.sys->form<exercise::FrmTm>();
        auto& main = a.sys->form<workspace::FrmMain>();
        auto& picture = a.sys->form<exercise::FrmPicture>();
        if (c.pictureShown) {
            tm.Image2_Click();
            a.driver->advance(100); // sized, centred, top-most
            ASSERT_TRUE(picture.visible());
            xd::waitUntilViewable(picture);
        }
        bool met = false;
        a.driver->answerModal([&](plat::Form& dialog) {
            met = true;
            xd::waitUntilViewable(dialog);
            EXPECT_EQ(picture.visible(), c.pictureShown);
            for (plat::Form* other : { static_cast<plat::Form*>(&main),
                     static_cast<plat::Form*>(&tm), static_cast<plat::Form*>(&picture) }) {
                if (other->visible()) {
                    EXPECT_TRUE(xd::waitUntil([&] { return xd::above(dialog, *other); }));
                }
            }
            xd::screenshot(a.out(QStringLiteral("stacking-%1-%2.png")
                                     .arg(xd::windowManagerName(), QString::number(c.command))));
            xd::closeFromWindowManager(dialog); // its cancel
        });
        xd::clickAt(tm.ui().CmdGN[c.command].control());
        EXPECT_TRUE(xd::waitUntil([&] { return met; })) << "no dialog opened";
        EXPECT_TRUE(tm.visible());
        EXPECT_EQ(a.st().panelMode(), core::PanelMode::Examination);
    }
}

} // namespace
