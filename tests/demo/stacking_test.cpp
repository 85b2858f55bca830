// Both copies of the simulated window build the controls they share first, then restack their
// client area: what lies above what, for the mouse and on screen, must be each window's own.

#include "stepengine/engineapp.h"

#include "demo/frmyanshi.h"
#include "workspace/frmmain.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Position from the bottom: among the container's children for a drawn control, among the
// parent widget's children for a windowed one.
long long heightOf(const plat::Control& c)
{
    // A windowed control's height is its index in the parent widget's children list, which this
    // test reads as bottom-to-top order; the parent widget is assumed to exist.
    if (QWidget* w = c.widget()) {
        const QObjectList siblings = w->parentWidget()->children();
        return siblings.indexOf(w);
    }
    // A drawn control's height is its index in the container's list; a control missing from the
    // list gets the list's size.
    const auto& v = c.parent().children();
    return std::find(v.begin(), v.end(), &c) - v.begin();
}

// One expected ordering: `lower` must sit strictly below `upper`. `why` names the pair in the
// failure trace.
struct Pair {
    const char* why;
    const plat::Control* lower;
    const plat::Control* upper;
};

void expectStacked(const std::vector<Pair>& pairs)
{
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.why);
        // Heights of windowed and drawn controls come from different lists, so comparing them
        // means nothing. This ASSERT returns from expectStacked only, skipping the pairs that
        // follow.
        ASSERT_EQ(p.lower->widget() != nullptr, p.upper->widget() != nullptr)
            << "a windowed control is always above a drawn one";
        EXPECT_LT(heightOf(*p.lower), heightOf(*p.upper))
            << p.lower->name().toStdString() << " / " << p.upper->name().toStdString();
    }
}

TEST(SimulatedWindowStacking, PracticeWindowKeepsItsOrder)
{
    // Each test builds a fresh app, so the order checked is the one the form's own build produces.
    testsupport::EngineApp app;
    auto& ui = app.sys->form<workspace::FrmMain>().ui();
    expectStacked({
        { "the areas take clicks over the step pictures", &ui.Image5, &ui.Label1 },
        { "the hint reads over the yellow frame", &ui.Shape2, &ui.LHelp },
        { "the success note over the hint", &ui.LHelp, &ui.LblSuccess },
        { "a tab takes the click over the target area", &ui.Label1, &ui.LblXXK[1] },
        { "the drag strip over the areas", &ui.Label4, &ui.LblMove2 },
        { "the sixth picture beneath the answer fields", &ui.Image6, &ui.Text1 },
        { "the answer fields over the chrome", &ui.PicHui, &ui.Text1 },
        { "the location list over the options bar", &ui.PicTool, &ui.PicList },
        { "the list step over the third answer field", &ui.Text3, &ui.LstLA },
        { "a drop-down over the location list", &ui.PicList, &ui.Pic1J },
        { "the second level over the first", &ui.Pic1J, &ui.Pic2J },
        { "the location list's cover beneath its rows", &ui.ImgFuGai, &ui.LblADD[0] },
        { "the cover beneath the row pictures", &ui.ImgFuGai, &ui.ImgLiN[0] },
    });
    // Focus goes through the answer fields in their order.
    QWidget* t1 = ui.Text1.widget();
    // Walk the focus chain forward from Text1 until Text2 is found. Coming back round to Text1
    // stops the walk, which leaves w at Text1 and fails the check.
    QWidget* w = t1->nextInFocusChain();
    while (w != ui.Text2.widget() && w != t1)
        w = w->nextInFocusChain();
    EXPECT_EQ(w, ui.Text2.widget());
    // The walk continues from Text2, so Text3 must come after Text2 before the chain wraps to
    // Text1; the order is Text1, Text2, Text3.
    while (w != ui.Text3.widget() && w != t1)
        w = w->nextInFocusChain();
    EXPECT_EQ(w, ui.Text3.widget());
}

TEST(SimulatedWindowStacking, DemonstrationKeepsItsOrder)
{
    testsupport::EngineApp app;
    auto& ui = app.sys->form<demo::FrmYanShi>().ui();
    // The demonstration form's chrome, areas, menus, ring and hotspots are checked pairwise,
    // bottom first.
    expectStacked({
        { "the step pictures beneath the chrome", &ui.Image5, &ui.PicMenu },
        { "the areas over the chrome", &ui.ImgHui2, &ui.Label1 },
        { "the drop-downs over the hint", &ui.LHelp, &ui.Pic1J },
        { "the drawn context menu over the areas", &ui.Label4, &ui.LRightMMenu },
        { "the red frame in front of the drawn menus", &ui.ShapeRSUB, &ui.Shape1 },
        { "the click ring in front of the red frame", &ui.Shape1, &ui.Shape5 },
        { "the hotspots over the drawn menus", &ui.ShapeRSUB, &ui.LblZHU[0] },
        { "the tab labels over the hotspots", &ui.LblZHU[67], &ui.LblXXK[0] }, // the last one
        { "the menu entries over the tab labels", &ui.LblXXK[13], &ui.Lbl1J[1] },
        { "the arrow's outline over its fill", &ui.LPoinB[0], &ui.LPoint[0] },
        { "the edit bar over the answer fields", &ui.Text2, &ui.Text4 },
        { "the location list over the list", &ui.LstLA, &ui.PicList },
    });
}

} // namespace
