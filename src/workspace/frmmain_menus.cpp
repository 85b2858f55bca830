// FrmMain's simulated menus: releases on the chrome hotspots (pressed looks, drop-downs, tool
// flyouts and their Alt variants), hover looks, the items of first- and second-level drop-downs
// and the comparison of the chosen path with the step's descriptors.

#include "workspace/frmmain.h"

#include "core/system.h"
#include "menus/menulayout.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "stepengine/steprecord.h"


namespace workspace {

namespace {
    namespace fd = stepengine::field;
    using stepengine::StepRecord;

    using stepengine::kLastHotspot;
    // LblZHU_MouseMove still clears the looks and drop-downs for a hotspot above this index, but
    // then loads no hover picture.
    constexpr int kLastHoverLook = 64; // 65..67, the colour controls, have no hover picture

    using menus::pictureNumber;

    // Moves item labels 1..kItemLabels onto the layout's rectangles, leaving label 0 alone and
    // skipping any index for which `at` gives no label.
    void applyLayout(plat::ControlArray<plat::Label>& items, const menus::ItemLayout& layout)
    {
        for (int i = 1; i <= menus::kItemLabels; ++i)
            if (plat::Label* l = items.at(i)) {
                const menus::ItemRect& r = layout.item(i);
                l->move(r.left, r.top, r.width, r.height);
            }
    }

    // Copies a control's geometry into an ItemRect, in the order left, top, width, height.
    menus::ItemRect rectOf(const plat::Control& c)
    {
        return { c.left(), c.top(), c.width(), c.height() };
    }
}

// Wires every hotspot and drop-down item to its handler. Presses and clicks go through
// engine_.judged, while hover handlers are assigned directly. Each lambda captures its index by
// value, so one handler body serves the whole control array.
void FrmMain::installMenus()
{
    auto& ui = uiNoLoad();
    // Drop-downs take the size of their pictures.
    ui.Pic1J.setAutoSize(true);
    ui.Pic2J.setAutoSize(true);
    // The looks lie beneath the hotspots, so a hotspot under its hover picture still takes the
    // mouse.
    for (plat::Image* look : { &ui.ImgMenu, &ui.ImgTool, &ui.ImgHui, &ui.ImgHui2 })
        look->zOrder(1);
    // The bound is inclusive, so hotspots 0 through kLastHotspot are all wired.
    for (int i = 0; i <= kLastHotspot; ++i) {
        plat::Label& hot = ui.LblZHU[i];
        hot.MouseUp = engine_.judged(
            plat::MouseHandler([this, i](int button, int shift, double x, double y) {
                LblZHU_MouseUp(i, button, shift, x, y);
            }));
        hot.MouseMove = [this, i](int, int, double, double) { LblZHU_MouseMove(i); };
    }
    ui.PicTool.MouseUp
        = engine_.judged(plat::MouseHandler([this](int button, int shift, double x, double y) {
              PicTool_MouseUp(button, shift, x, y);
          }));
    // Item arrays start at 1, matching applyLayout and the layouts' item numbering.
    for (int i = 1; i <= menus::kItemLabels; ++i) {
        ui.Lbl1J[i].MouseMove = [this, i](int, int, double, double) { Lbl1J_MouseMove(i); };
        ui.Lbl1J[i].Click = engine_.judged(plat::Handler([this, i] { Lbl1J_Click(i); }));
        ui.Lbl2J[i].MouseMove = [this, i](int, int, double, double) { Lbl2J_MouseMove(i); };
        ui.Lbl2J[i].Click = engine_.judged(plat::Handler([this, i] { Lbl2J_Click(i); }));
    }
}

// Adds ExamDataPath and the shared system to the free function, so callers pass only the picture
// name.
void FrmMain::loadInterfacePicture(plat::Image& holder, const QString& name)
{
    workspace::loadInterfacePicture(sys_, holder, ExamDataPath, name);
}

void FrmMain::loadDropDown(
    plat::PictureBox& box, const QString& name, const menus::ItemLayout& items)
{
    workspace::loadDropDown(sys_, box, ExamDataPath, name, items);
}

// Gathers the window's current scale factors for the layout and position helpers in menus.
menus::Scale FrmMain::menuScale() const { return { sys_.state.ScaleX, sys_.state.ScaleY }; }

// Hotspots -------------------------------------------------------------------------------------

void FrmMain::LblZHU_MouseUp(int index, int button, int shift, double, double)
{
    // A left release with no modifier opens the hotspot. Its path is then matched with item and
    // sub-item 0, which stand for the hotspot alone.
    if (shift == 0 && button == plat::button::Left) {
        hotspotLeftRelease(index);
        // Copied before the test: an advance loads the next step into StepLine.
        const StepRecord step(sys_.state.StepLine);
        if (const auto m = menus::matchPath(step, { OpenHotspot, 0, 0 }))
            advanceBy(m->next);
    } else if (shift == 0) {
        hotspotRightRelease(index);
    } else if (shift == plat::shiftmask::Alt && menus::isToolGroup(index)) {
        auto& ui = this->ui();
        const plat::Label& tool = ui.LblZHU[index];
        ui.ImgHui.move(tool.left(), tool.top());
        loadInterfacePicture(
            ui.ImgHui, QStringLiteral("X0") + pictureNumber(index) + QStringLiteral("02"));
        const StepRecord step(sys_.state.StepLine);
        if (const auto m = menus::matchToolVariant(step, index))
            advanceBy(m->next);
    }
    // Shift or Ctrl, alone or with other keys, and Alt on anything but a tool: nothing.
}

// Opens a hotspot. It records it as OpenHotspot, puts its pressed picture over it and, for
// hotspots with a drop-down, loads, places and shows Pic1J. OpenHotspot must be set before
// Tool1JCSH, which lays out the items for it.
void FrmMain::hotspotLeftRelease(int index)
{
    const core::AppState& st = sys_.state;
    auto& ui = this->ui();
    // A release leaves the second level as it is, also when the learner clicks the open title.
    clearLooksAndDropDowns(ui, { .secondLevel = false });
    OpenHotspot = static_cast<int16_t>(index);
    const plat::Label& hot = ui.LblZHU[index];
    plat::Image& look = lookOfHotspot(ui, index);
    look.move(hot.left(), hot.top());
    // A missing pressed picture leaves the overlay empty: it was cleared above.
    sys_.logSkinFailure(
        look.setPicture(ExamDataPath + pictureNumber(index) + QStringLiteral("0099.mxy")));

    // A hotspot without a drop-down keeps only its pressed look.
    const menus::DropDownPlace place = menus::dropDownPlaceOf(index);
    if (place == menus::DropDownPlace::None)
        return;
    loadDropDown(ui.Pic1J, pictureNumber(index) + QStringLiteral("0077"),
        menus::firstLevelLayout(index, menuScale()));
    switch (place) {
    case menus::DropDownPlace::BelowHotspot:
        // The hotspot lies inside PicMenu, so PicMenu's offset is added to reach window
        // coordinates. The top is the hotspot's bottom edge.
        ui.Pic1J.move(ui.PicMenu.left() + hot.left(), ui.PicMenu.top() + hot.top() + hot.height());
        break;
    // The left is a fixed design position scaled by ScaleX, whatever the hotspot's own left.
    case menus::DropDownPlace::FixedLeft:
        ui.Pic1J.move(
            menus::kLastTitleDropDownLeft * st.ScaleX, ui.PicMenu.top() + hot.top() + hot.height());
        break;
    // Here the top follows the pressed look's height, not the hotspot's.
    case menus::DropDownPlace::BelowPressedLook:
        ui.Pic1J.move(
            ui.PicTool.left() + hot.left(), ui.PicTool.top() + hot.top() + ui.ImgTool.height());
        break;
    case menus::DropDownPlace::None:
        break;
    }
    ui.Pic1J.setVisible(true);
    Tool1JCSH();
}

// Records the hotspot even when it is no tool group, so a later hover over the same hotspot is
// ignored by LblZHU_MouseMove. Only tool groups get a flyout, which shows the pressed picture in
// ImgHui and the drop-down beside the tool.
void FrmMain::hotspotRightRelease(int index)
{
    auto& ui = this->ui();
    OpenHotspot = static_cast<int16_t>(index);
    if (!menus::isToolGroup(index))
        return;
    const plat::Label& tool = ui.LblZHU[index];
    ui.ImgHui.move(tool.left(), tool.top());
    sys_.logSkinFailure(
        ui.ImgHui.setPicture(ExamDataPath + pictureNumber(index) + QStringLiteral("0099.mxy")));
    loadDropDown(ui.Pic1J, pictureNumber(index) + QStringLiteral("0077"),
        menus::firstLevelLayout(index, menuScale()));
    // PicHui's offset turns the tool's coordinates into window coordinates.
    const menus::Box toolBox { ui.PicHui.left() + tool.left(), ui.PicHui.top() + tool.top(),
        tool.width(), tool.height() };
    // The drop-down was loaded just before, so the height passed here is that of its new picture.
    const menus::Position at = menus::flyoutPosition(toolBox, ui.Pic1J.height(), menuScale());
    ui.Pic1J.move(at.left, at.top);
    ui.Pic1J.setVisible(true);
    Tool1JCSH();
}

// Rereads the step's action code into StepTypeValue on every release, whatever the button. Only a
// right release with a code that opens a menu on the options bar shows the context menu. Modifier
// keys are ignored.
void FrmMain::PicTool_MouseUp(int button, int, double, double)
{
    StepTypeValue = StepRecord(sys_.state.StepLine).number(fd::ActionCode);
    if (stepengine::opensContextMenuOnOptionsBar(StepTypeValue) && button == plat::button::Right)
        showContextMenu(StepTypeValue);
}

// Hovering the open hotspot changes nothing. Hovering any other hotspot closes the open one,
// second level included, by the default clear options, and shows its hover picture if it has one.
void FrmMain::LblZHU_MouseMove(int index)
{
    if (index == OpenHotspot)
        return; // its pressed look and open drop-down stay
    auto& ui = this->ui();
    // Resetting to 0 makes a later hover back over the former hotspot load its hover picture
    // again.
    OpenHotspot = 0;
    clearLooksAndDropDowns(ui);
    if (index > kLastHoverLook)
        return;
    const plat::Label& hot = ui.LblZHU[index];
    plat::Image& look = lookOfHotspot(ui, index);
    look.move(hot.left(), hot.top());
    // A missing hover picture leaves the overlay empty, without a word.
    sys_.logSkinFailure(
        look.setPicture(ExamDataPath + pictureNumber(index) + QStringLiteral("0088.mxy")));
}

// First-level drop-downs -----------------------------------------------------------------------

void FrmMain::Tool1JCSH()
{
    // Clears the item highlight and lays out the first-level labels for OpenHotspot. If the step's
    // second descriptor is a 'D' for this hotspot, it then shows that item's own background
    // picture.
    auto& ui = this->ui();
    ui.Img1J.setPicture(plat::Picture {});
    applyLayout(ui.Lbl1J, menus::firstLevelLayout(OpenHotspot, menuScale()));

    // The item the step marks with a picture of its own gets its background.
    ui.Img1jBK.setVisible(false);
    const auto d = StepRecord(sys_.state.StepLine).descriptor(fd::Descriptor2);
    if (d.kind != u'D' || d.hotspot != OpenHotspot)
        return;
    if (const plat::Label* item = ui.Lbl1J.at(d.item))
        ui.Img1jBK.move(item->left(), item->top());
    // The background uses the descriptor's picture stem with a "77" ending.
    loadInterfacePicture(ui.Img1jBK, d.pictureStem + QStringLiteral("77"));
    ui.Img1jBK.setVisible(true);
}

// Highlights the hovered item. The picture name joins the hotspot's and the item's picture numbers
// with "00", unless the step's 'D' descriptor names this very item, in which case its stem with
// "00" is used.
void FrmMain::Lbl1J_MouseMove(int index)
{
    auto& ui = this->ui();
    const plat::Label& item = ui.Lbl1J[index];
    ui.Img1J.move(item.left(), item.top());
    QString name = pictureNumber(OpenHotspot) + pictureNumber(index) + QStringLiteral("00");
    const auto d = StepRecord(sys_.state.StepLine).descriptor(fd::Descriptor2);
    if (d.kind == u'D' && d.hotspot == OpenHotspot && d.item == index)
        name = d.pictureStem + QStringLiteral("00");
    loadInterfacePicture(ui.Img1J, name);
    // Moving onto another item hides the second level opened from OpenItem. OpenItem itself keeps
    // its value.
    if (OpenItem != index)
        ui.Pic2J.setVisible(false);
}

// Records the item, opens its second level if it has one, and then matches the path hotspot, item,
// 0 whether or not a second level opened.
void FrmMain::Lbl1J_Click(int index)
{
    const menus::Scale scale = menuScale();
    auto& ui = this->ui();
    // Set first, because opensSecondLevel, secondLevelLayout and Tool2JCSH all read OpenItem.
    OpenItem = static_cast<int16_t>(index);
    const plat::Label& item = ui.Lbl1J[index];
    if (menus::opensSecondLevel(OpenHotspot, OpenItem)) {
        loadDropDown(ui.Pic2J,
            pictureNumber(OpenHotspot) + pictureNumber(OpenItem) + QStringLiteral("77"),
            menus::secondLevelLayout(OpenHotspot, OpenItem, scale));
        // Level with the item, raised and flipped so that it stays inside the window.
        const menus::Position at = menus::secondLevelPosition(
            { ui.Pic1J.left(), ui.Pic1J.top(), ui.Pic1J.width(), ui.Pic1J.height() }, rectOf(item),
            ui.Pic2J.width(), ui.Pic2J.height(), scale);
        ui.Pic2J.move(at.left, at.top);
        ui.Pic2J.setVisible(true);
        Tool2JCSH();
    }

    // Copied before matching for the same reason as in LblZHU_MouseUp.
    const StepRecord step(sys_.state.StepLine);
    if (const auto m = menus::matchPath(step, { OpenHotspot, OpenItem, 0 }))
        advanceBy(m->next);
}

// Second-level drop-downs ----------------------------------------------------------------------

void FrmMain::Tool2JCSH()
{
    // Clears the second-level highlight and lays out its labels for the pair OpenHotspot,
    // OpenItem.
    auto& ui = this->ui();
    ui.Img2J.setPicture(plat::Picture {});
    applyLayout(ui.Lbl2J, menus::secondLevelLayout(OpenHotspot, OpenItem, menuScale()));
}

// The picture name is the three picture numbers joined, with no ending and no descriptor override.
void FrmMain::Lbl2J_MouseMove(int index)
{
    auto& ui = this->ui();
    const plat::Label& item = ui.Lbl2J[index];
    ui.Img2J.move(item.left(), item.top());
    loadInterfacePicture(
        ui.Img2J, pictureNumber(OpenHotspot) + pictureNumber(OpenItem) + pictureNumber(index));
}

// A second-level click changes no state. It only tests the full three-level path against the step.
void FrmMain::Lbl2J_Click(int index)
{
    const StepRecord step(sys_.state.StepLine);
    if (const auto m = menus::matchPath(step, { OpenHotspot, OpenItem, index }))
        advanceBy(m->next);
}

} // namespace workspace
