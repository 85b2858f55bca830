/*
 * Builds the controls that both simulated windows share on the form's client area and gives them
 * their look, lays out the drop-down levels and their item labels, and loads ".mxy" interface
 * pictures. A picture that fails to load leaves its holder empty and is logged. A drop-down
 * without its picture falls back to the size of its items.
 */
#include "workspace/simwindowui.h"

#include "core/system.h"
#include "stepengine/stepengine.h"
#include "workspace/design.h"
#include "workspace/pickers.h"

namespace workspace {

using namespace design;

// Members are initialised in declaration order, so PicList already exists when the location-list
// controls are parented to it. Moving PicList below them in the header would break this.
SimWindowUi::SimWindowUi(plat::Form& f)
    : Image1(f.area(), QStringLiteral("Image1"))
    , Image2(f.area(), QStringLiteral("Image2"))
    , Image3(f.area(), QStringLiteral("Image3"))
    , Image4(f.area(), QStringLiteral("Image4"))
    , Image5(f.area(), QStringLiteral("Image5"))
    , Label1(f.area(), QStringLiteral("Label1"))
    , Shape1(f.area(), QStringLiteral("Shape1"))
    , Label4(f.area(), QStringLiteral("Label4"))
    , Shape4(f.area(), QStringLiteral("Shape4"))
    , Shape6(f.area(), QStringLiteral("Shape6"))
    , Shape2(f.area(), QStringLiteral("Shape2"))
    , LblXXK(f.area(), QStringLiteral("LblXXK"))
    , LHelp(f.area(), QStringLiteral("LHelp"))
    , Text1(f.area(), QStringLiteral("Text1"))
    , Text2(f.area(), QStringLiteral("Text2"))
    , LstLA(f.area(), QStringLiteral("LstLA"))
    , PicLeft(f.area(), QStringLiteral("PicLeft"))
    , PicTop(f.area(), QStringLiteral("PicTop"))
    , PicRight(f.area(), QStringLiteral("PicRight"))
    , PicBottom(f.area(), QStringLiteral("PicBottom"))
    , PicList(f.area(), QStringLiteral("PicList"))
    , LblADDmyXZ(PicList, QStringLiteral("LblADDmyXZ"))
    , LblADD(PicList, QStringLiteral("LblADD"))
    , ImgLiN(PicList, QStringLiteral("ImgLiN"))
    , ImgSelAD(PicList, QStringLiteral("ImgSelAD"))
{
    for (plat::Label* area : { &Label1, &Label4 })
        transparent(*area);
    frame(Shape1, kRed);
    frame(Shape4, kGreen);
    frame(Shape2, kYellow);
    place(Shape2, kYellowFrame);
    Shape6.setBorderStyle(3);
    designTabLabels(LblXXK);
    designHintLabel(LHelp);

    // Both answer fields share the kText1 rectangle and start hidden.
    for (plat::TextBox* t : { &Text1, &Text2 }) {
        place(*t, kText1);
        t->setVisible(false);
    }
    place(LstLA, kList);
    LstLA.setVisible(false);
    // The strips are parked at the origin with the kStrip size and stay hidden until something
    // positions and shows them.
    for (plat::PictureBox* strip : { &PicLeft, &PicTop, &PicRight, &PicBottom }) {
        strip->move(0, 0, kStrip, kStrip);
        strip->setBackColor(kStripColour);
        strip->setVisible(false);
    }

    place(PicList, kLocationList);
    transparent(LblADDmyXZ);
    // Creates rows 0 to kLocationRows - 1. Every LblADD row is made transparent, and each has an
    // ImgLiN image.
    for (int i = 0; i < kLocationRows; ++i) {
        transparent(LblADD.create(i));
        ImgLiN.create(i);
    }
}

void designDropDowns(plat::Control& firstLevel, plat::Control& secondLevel,
    plat::ControlArray<plat::Label>& firstItems, plat::ControlArray<plat::Label>& secondItems)
{
    for (plat::Control* level : { &firstLevel, &secondLevel }) {
        place(*level, kDropDown);
        level->setVisible(false);
    }
    // Items run from 1 to kItemLabels inclusive, and no index 0 is created for either level.
    for (int i = 1; i <= menus::kItemLabels; ++i) {
        transparent(firstItems.create(i));
        transparent(secondItems.create(i));
    }
}

namespace {
    bool loadPicture(
        core::System& sys, plat::Control& holder, const QString& folder, const QString& name)
    {
        const plat::Status loaded
            = stepengine::setPictureOf(holder, folder + name + QStringLiteral(".mxy"));
        if (loaded.ok())
            return true;
        // Clears the holder so that a picture loaded earlier is not left showing for the wrong
        // item.
        stepengine::setPictureOf(holder, plat::Picture {});
        sys.logInterfacePictureFailure(name, loaded);
        return false;
    }
}

// Returns no result, because the fallback of clearing and logging is the whole of the handling.
void loadInterfacePicture(
    core::System& sys, plat::Control& holder, const QString& folder, const QString& name)
{
    (void)loadPicture(sys, holder, folder, name);
}

void loadDropDown(core::System& sys, plat::Control& box, const QString& folder,
    const QString& name, const menus::ItemLayout& items)
{
    if (loadPicture(sys, box, folder, name))
        return;
    // Only reached on failure. Sizing the box to its items' extent keeps the empty drop-down the
    // size of its items.
    const menus::Size size = menus::extentOf(items);
    box.setWidth(size.width);
    box.setHeight(size.height);
}

} // namespace workspace
