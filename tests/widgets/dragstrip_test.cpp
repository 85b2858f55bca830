// The drag strips of the skinned boxes: a left press on the title written on the strip starts
// the window's caption drag, as a press anywhere else on the strip does; another button does
// not. The about box, the input-method option and the updater drew their titles above their
// strips, so a press on the title text moved nothing.

#include "exercise/frmime.h"
#include "platform/keys.h"
#include "shell/aboutbox.h"
#include "shell/frmupdata.h"
#include "support/headless.h"
#include "support/systemapp.h"
#include "widgets/msgbox.h"

#include <gtest/gtest.h>

namespace {

using testsupport::HeadlessDriver;

struct TitledBox {
    const char* what;
    plat::Form& (*form)(core::System&);
    plat::Label& (*strip)(core::System&);
    plat::Label& (*title)(core::System&);
};

const TitledBox kBoxes[] = {
    { "about box", [](core::System& s) -> plat::Form& { return s.form<shell::FrmAbout>(); },
        [](core::System& s) -> plat::Label& { return s.form<shell::FrmAbout>().ui().lblMove; },
        [](core::System& s) -> plat::Label& { return s.form<shell::FrmAbout>().ui().Label1[2]; } },
    { "message box", [](core::System& s) -> plat::Form& { return s.form<widgets::FrmMTMSGBOX>(); },
        [](core::System& s) -> plat::Label& { return s.form<widgets::FrmMTMSGBOX>().ui().lblMove; },
        [](core::System& s) -> plat::Label& {
            return s.form<widgets::FrmMTMSGBOX>().ui().LblTitle;
        } },
    { "input-method option",
        [](core::System& s) -> plat::Form& { return s.form<exercise::FrmIME>(); },
        [](core::System& s) -> plat::Label& { return s.form<exercise::FrmIME>().ui().lblMove; },
        [](core::System& s) -> plat::Label& { return s.form<exercise::FrmIME>().ui().Label1[2]; } },
    { "updater", [](core::System& s) -> plat::Form& { return s.form<shell::FrmUpdata>(); },
        [](core::System& s) -> plat::Label& { return s.form<shell::FrmUpdata>().ui().lblMove; },
        [](core::System& s) -> plat::Label& { return s.form<shell::FrmUpdata>().ui().Label4; } },
};

TEST(SkinnedBoxDragStrip, APressOnTheTitleTextDragsTheBoxByTheLeftButtonOnly)
{
    for (const TitledBox& box : kBoxes) {
        SCOPED_TRACE(box.what);
        testsupport::SystemApp app;
        core::AppState& st = app.sys->state;
        st.ProductInfo[0] = QStringLiteral("全国专业技术人员计算机应用能力考试");
        st.ProductInfo[9] = QStringLiteral("练习系统");
        st.ModuleShortName = QStringLiteral("图像处理");
        st.UpdaterVisible = 1;
        plat::Form& f = box.form(*app.sys);
        plat::Label& titleLabel = box.title(*app.sys);
        if (titleLabel.caption().isEmpty())
            titleLabel.setCaption(
                QStringLiteral("提示")); // the message box's comes from its caller
        f.show();
        // The title is written on the strip.
        const QRect title = HeadlessDriver::pixelRect(titleLabel);
        ASSERT_FALSE(title.isEmpty());
        ASSERT_TRUE(HeadlessDriver::pixelRect(box.strip(*app.sys)).contains(title));

        const QPointF at = HeadlessDriver::centreInForm(titleLabel);
        app.driver->press(f, at, plat::button::Right);
        EXPECT_FALSE(f.captionDragging()) << "by the right button";
        app.driver->release(f, at, plat::button::Right);
        app.driver->press(f, at);
        EXPECT_TRUE(f.captionDragging());
        app.driver->release(f, at);
        EXPECT_FALSE(f.captionDragging()) << "after the release";
        f.unload();
    }
}

} // namespace
