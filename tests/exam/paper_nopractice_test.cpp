// A paper from its login on offers no practice command: not while the panel's button-set timer
// is still pending, not after it, not through a handler called while its button is hidden. The
// paper stays an examination with its clock and can be handed in.

#include "demo/frmyanshi.h"
#include "exam/frmchengji.h"
#include "examapp.h"
#include "exercise/frmpicture.h"
#include "exercise/frmtm.h"
#include "exercise/panelapp.h"
#include "home/frmfengmian.h"
#include "workspace/frmmain.h"

#include <gtest/gtest.h>

namespace {

using examtest::ExamApp;
namespace cmd = exercise::cmd;

// The ways a practice command could act in a paper: its handler, called whether its button
// shows or not, and the demonstration's start timer that the demonstration command arms.
struct PracticeWayIn {
    const char* name;
    void (*invoke)(exercise::FrmTm& tm);
};
constexpr PracticeWayIn kPracticeWaysIn[] = {
    { "end practice", [](exercise::FrmTm& tm) { tm.CmdGN_Click(cmd::EndPractice); } },
    { "step hints", [](exercise::FrmTm& tm) { tm.CmdGN_Click(cmd::StepHints); } },
    { "demonstration", [](exercise::FrmTm& tm) { tm.CmdGN_Click(cmd::Demonstration); } },
    { "demonstration's start timer",
        [](exercise::FrmTm& tm) { tm.ui().TimStartYS.setEnabled(true); } },
};

// Moments after the login has loaded and shown the panel: at once, once the question is shown
// (the button-set timer still pending), and after the button-set timer.
struct PaperMoment {
    const char* name;
    qint64 afterLoad;
    bool buttonSetPending;
};
constexpr PaperMoment kPaperMoments[] = {
    { "panel just shown", 0, true },
    { "question shown", 300, true },
    { "button set laid out", 1000, false },
};

constexpr int16_t kPaperKinds[] = { 0, 8 }; // a fixed and a random paper

// Practice's own buttons, written out here rather than taken from the panel's table.
void expectNoPracticeCommand(exercise::FrmTmUi& ui)
{
    for (const int button : { cmd::EndPractice, cmd::StepHints, cmd::Demonstration }) {
        widgets::mirtButton& b = ui.CmdGN[button];
        EXPECT_FALSE(b.visible() && b.enabled()) << "button " << button;
    }
}

// The paper goes on as an examination and its hand-in leads to the score sheet.
void expectPaperHandsIn(ExamApp& app, int16_t studyMode)
{
    auto& st = app.st();
    auto& tm = app.sys->form<exercise::FrmTm>();
    EXPECT_FALSE(app.sys->form<demo::FrmYanShi>().isLoaded());
    EXPECT_FALSE(app.home().isLoaded());
    ASSERT_TRUE(tm.isLoaded());
    EXPECT_TRUE(tm.visible());
    EXPECT_TRUE(app.sys->form<workspace::FrmMain>().visible());
    EXPECT_FALSE(app.sys->form<workspace::FrmMain>().ui().LHelp.visible()); // no step hint
    EXPECT_EQ(st.PanelMode, core::codeOf(core::PanelMode::Examination));
    EXPECT_EQ(st.StudyMode, studyMode);
    EXPECT_EQ(st.DemoActive, 0);
    EXPECT_NE(st.ExamStartTime, "-1");
    testsupport::expectButtonSet(tm.ui(), true);
    EXPECT_TRUE(tm.ui().CmdGN[cmd::HandIn].enabled());

    app.confirmHandIn();
    app.driver->click(tm.ui().CmdGN[cmd::HandIn].control());
    EXPECT_TRUE(app.sys->form<exam::FrmChengji>().isLoaded());
    EXPECT_FALSE(tm.isLoaded());
    auto& picture = app.sys->form<exercise::FrmPicture>();
    EXPECT_FALSE(picture.isLoaded() && picture.visible());
}

TEST(PaperWithoutPractice, NoPracticeCommandActsFromTheFirstMomentOfAPaper)
{
    ASSERT_SAMPLE_MODULE();
    for (const int16_t studyMode : kPaperKinds) {
        for (const PaperMoment& moment : kPaperMoments) {
            for (const PracticeWayIn& wayIn : kPracticeWaysIn) {
                SCOPED_TRACE(testing::Message()
                    << "study mode " << studyMode << ", " << moment.name << ", " << wayIn.name);
                ExamApp app;
                app.readModule();
                app.startPaper(studyMode);
                auto& tm = app.sys->form<exercise::FrmTm>();
                ASSERT_TRUE(tm.visible());
                app.driver->advance(moment.afterLoad);
                ASSERT_EQ(tm.ui().TimKsModel.enabled(), moment.buttonSetPending);
                testsupport::expectButtonSet(tm.ui(), true);
                expectNoPracticeCommand(tm.ui());

                plat::Label& hint = app.sys->form<workspace::FrmMain>().ui().LHelp;
                const bool hintShown = hint.visible();
                wayIn.invoke(tm);
                EXPECT_EQ(hint.visible(), hintShown);
                // Long enough for a demonstration to start and for the question display and
                // the button set to follow whatever the command changed.
                app.driver->advance(1500);
                expectPaperHandsIn(app, studyMode);
            }
        }
    }
}

// What a learner does to the panel during a paper never takes the hand-in away for good: a
// folded panel unfolds with it, the picture window and the panel's own pages leave it in place.
struct PanelDetour {
    const char* name;
    void (*go)(exercise::FrmTm& tm);
};
constexpr PanelDetour kPanelDetours[] = {
    { "folded and unfolded",
        [](exercise::FrmTm& tm) {
            tm.LblZXH_Click();
            EXPECT_TRUE(tm.ui().FrmZXH.visible());
            tm.Command2_Click();
        } },
    { "picture window shown",
        [](exercise::FrmTm& tm) {
            tm.Image2_Click();
            EXPECT_TRUE(tm.pictureShown());
        } },
    { "candidate's details opened and closed",
        [](exercise::FrmTm& tm) {
            tm.CmdGN_Click(cmd::CandidateDetails);
            tm.CmdKSFH_Click();
        } },
    { "number page opened and closed",
        [](exercise::FrmTm& tm) {
            tm.CmdGN_Click(cmd::Numbers);
            tm.CmdSelFH_Click();
        } },
};

TEST(PaperWithoutPractice, TheHandInStaysReachableAfterThePanelsOwnDetours)
{
    ASSERT_SAMPLE_MODULE();
    for (const PanelDetour& detour : kPanelDetours) {
        SCOPED_TRACE(detour.name);
        ExamApp app;
        app.readModule();
        app.startPaper();
        app.driver->advance(1000);
        auto& tm = app.sys->form<exercise::FrmTm>();
        detour.go(tm);
        app.driver->advance(500);
        EXPECT_FALSE(tm.ui().FrmZXH.visible());
        expectNoPracticeCommand(tm.ui());
        expectPaperHandsIn(app, 0);
    }
}

} // namespace
