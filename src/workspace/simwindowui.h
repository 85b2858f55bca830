#pragma once

// The controls that the practice window FrmMain and the demonstration window FrmYanShi both put
// on their copy of the simulated application window, with one type, one parent and one design
// look. Each window's own Ui derives from it, adds its own controls and then restacks the client
// area into its own drawing order, because a base's controls are built before the window's own.

#include "menus/menulayout.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture.h"
#include "platform/status.h"
#include "stepengine/steprecord.h"

#include <QString>

namespace core {
class System;
}

namespace workspace {

struct SimWindowUi {
    explicit SimWindowUi(plat::Form& f);

    // Step pictures; beneath the areas and frames in both windows.
    plat::Image Image1, Image2, Image3, Image4, Image5; // Image5 is also the drag handle
    plat::Label Label1; // target area
    plat::Shape Shape1; // red frame around the target area or an expected tab
    plat::Label Label4; // second area, where drags start
    plat::Shape Shape4; // green frame around Label4
    plat::Shape Shape6; // rubber band
    plat::Shape Shape2; // yellow frame, shown with the hint
    plat::ControlArray<plat::Label> LblXXK; // dialog tab labels 0..13; 0 is the back label
    plat::Label LHelp; // hint label

    plat::TextBox Text1, Text2; // answer fields
    plat::ListBox LstLA; // list step
    plat::PictureBox PicLeft, PicTop, PicRight, PicBottom; // border strips around LstLA

    // Location list.
    plat::PictureBox PicList;
    plat::Label LblADDmyXZ;
    plat::ControlArray<plat::Label> LblADD; // 0..13
    plat::ControlArray<plat::Image> ImgLiN; // 0..13
    plat::Image ImgSelAD;
};

// What a menu clean-up takes down besides the looks ImgMenu and ImgElse, which always go.
struct MenuCleanUp {
    bool firstLevel = true; // Pic1J, the drop-down or flyout
    bool secondLevel = true; // Pic2J
    bool panelLooks = true; // the options bar's and the toolbox's looks (ImgTool, ImgHui)
};

// The one menu clean-up of both windows: closes the drop-down levels asked for, then clears the
// looks. By default everything goes, as a hover over another hotspot and each hotspot layout
// need; the reset, the left release and the demonstration's reset each keep something. The
// windows' own parts hold these controls, and their drop-downs differ in type, so the function
// takes either window's Ui.
template <class WindowUi> void clearLooksAndDropDowns(WindowUi& ui, MenuCleanUp what = {})
{
    if (what.firstLevel)
        ui.Pic1J.setVisible(false);
    if (what.secondLevel)
        ui.Pic2J.setVisible(false);
    for (plat::Image* look : { &ui.ImgMenu, &ui.ImgElse })
        look->setPicture(plat::Picture {});
    if (what.panelLooks)
        for (plat::Image* look : { &ui.ImgTool, &ui.ImgHui })
            look->setPicture(plat::Picture {});
}

// The drop-downs of both windows: the first level (or tool flyout) and the second, hidden
// outside the window until a menu opens them, and their item areas 1..kItemLabels, transparent.
// The windows' drop-downs differ in type, so it takes the controls.
void designDropDowns(plat::Control& firstLevel, plat::Control& secondLevel,
    plat::ControlArray<plat::Label>& firstItems, plat::ControlArray<plat::Label>& secondItems);

// Interface picture `name` of the exam data folder `folder` (name & ".mxy") into a look, an item
// highlight or a drop-down. One that cannot be loaded or will not decode leaves the holder empty,
// since another item's or menu's picture would show the wrong thing; the run log says so
// (core::System::logInterfacePictureFailure).
void loadInterfacePicture(
    core::System& sys, plat::Control& holder, const QString& folder, const QString& name);
// The same for a drop-down: one without its picture is an empty drop-down the size of its items
// rather than the last menu's picture.
void loadDropDown(core::System& sys, plat::Control& box, const QString& folder,
    const QString& name, const menus::ItemLayout& items);

// The look (hover or pressed picture) of the panel a hotspot lies in: ImgMenu on the menu and
// application bar, ImgTool on the options bar, ImgHui on the toolbox. Either window's Ui.
template <class WindowUi> plat::Image& lookOfHotspot(WindowUi& ui, int hotspot)
{
    return stepengine::ofHotspotPanel(hotspot, ui.ImgMenu, ui.ImgTool, ui.ImgHui);
}

} // namespace workspace
