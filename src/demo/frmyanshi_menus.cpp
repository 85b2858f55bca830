// The demonstration's menus: the replay of a menu path through the bars' drop-downs and tool
// flyouts ("7000" steps), and the context menu and submenu drawn from the menu file.

#include "demo/frmyanshi.h"

#include "core/system.h"
#include "demo/glide.h"
#include "menus/menulayout.h"
#include "platform/text.h"
#include "stepengine/steprecord.h"

namespace demo {

namespace {
    namespace field = stepengine::field;
    using stepengine::StepRecord;

    // Placement of the second-level drop-down, in design twips multiplied by the window's scale.
    // The inset pulls it left over the first level's right edge. The bottom and right limits are
    // the edges it is kept inside. The flip overlap is how far it covers the first level when
    // moved to the first level's left side.
    constexpr double kSecondLevelInset = 90; // times ScaleX
    constexpr double kSecondLevelBottom = 8820; // times ScaleY
    constexpr double kSecondLevelRight = 11850; // times ScaleX
    constexpr double kSecondLevelFlipOverlap = 15; // times ScaleX

    using menus::pictureNumber;

    // Gives the menus module a control's position and size as a plain box, so its layout rules
    // work in window coordinates without knowing the control type.
    menus::Box boxOf(const plat::Control& c)
    {
        return { c.left(), c.top(), c.width(), c.height() };
    }

    // Each label slot 1..kItemLabels that exists is moved to the rectangle the layout gives it;
    // missing slots are skipped, so a layout may describe items the form has no label for.
    void applyLayout(plat::ControlArray<plat::Label>& items, const menus::ItemLayout& layout)
    {
        for (int i = 1; i <= menus::kItemLabels; ++i)
            if (plat::Label* l = items.at(i)) {
                const menus::ItemRect& r = layout.item(i);
                l->move(r.left, r.top, r.width, r.height);
            }
    }

    // An item that the layout placed (a parked one has no height).
    bool placed(const menus::ItemLayout& layout, int item)
    {
        // An index outside 1..kItemLabels counts as not placed, so callers can pass any replay
        // index without checking it against the layout first.
        return item >= 1 && item <= menus::kItemLabels && layout.item(item).height > 0;
    }

    void showEntry(plat::Label& l, const DrawnLabel& d)
    {
        l.setCaption(d.caption);
        l.move(d.left, d.top);
        l.setVisible(true);
    }
    void showEntry(plat::Line& l, const DrawnLine& d)
    {
        l.setPoints(d.x1, d.y1, d.x2, d.y2);
        l.setVisible(true);
    }
    // The body label and its border shape get the same rectangle, so the border outlines the body
    // exactly.
    void showBody(plat::Label& body, plat::Shape& border, const Body& b)
    {
        body.move(b.left, b.top, b.width, b.height);
        border.move(b.left, b.top, b.width, b.height);
        body.setVisible(true);
        border.setVisible(true);
    }
}

void FrmYanShi::loadInterfacePicture(plat::Image& holder, const QString& name)
{
    // All interface pictures come from the form's InterfaceFolder, so callers pass only the
    // picture name.
    workspace::loadInterfacePicture(sys_, holder, InterfaceFolder, name);
}

void FrmYanShi::loadDropDown(
    plat::Image& holder, const QString& name, const menus::ItemLayout& items)
{
    workspace::loadDropDown(sys_, holder, InterfaceFolder, name, items);
}

// Drop-down replay -----------------------------------------------------------------------------

void FrmYanShi::ToolClick(int16_t hotspot)
{
    const core::AppState& st = sys_.state;
    auto& ui = this->ui();
    // The looks go; the drop-down only for a path that goes into it, since one that ends at the
    // hotspot shows its click as the ring alone.
    const bool intoDropDown = ReplayItem != 0 || ReplaySubItem != 0;
    workspace::clearLooksAndDropDowns(ui, { .firstLevel = intoDropDown, .secondLevel = false });
    // A path that ends at the hotspot is complete here: Timer2 is switched off and the replay
    // advances by ReplayNextCode without opening a drop-down.
    if (!intoDropDown) {
        ui.Timer2.setEnabled(false);
        advanceBy(ReplayNextCode);
        return;
    }
    // Either a missing hotspot label or an index outside 1..kLastHotspot halts the replay through
    // stand.
    const plat::Label* hot = ui.LblZHU.at(hotspot);
    if (!hot || hotspot < 1 || hotspot > stepengine::kLastHotspot) {
        stand(QStringLiteral("hotspot %1 has no drop-down").arg(hotspot));
        return;
    }
    // The hotspot's picture number prefixes every picture loaded for this path: the pressed look,
    // the drop-down and, in Tool1JClick, the item highlight.
    const QString nn = pictureNumber(hotspot);
    plat::Image& look = workspace::lookOfHotspot(ui, hotspot);
    look.move(hot->left(), hot->top());
    loadInterfacePicture(look, nn + QStringLiteral("0099"));

    // A hotspot needs either a drop-down place or tool-group membership (a flyout); one with
    // neither halts the replay.
    const menus::DropDownPlace place = menus::dropDownPlaceOf(hotspot);
    const bool flyout = menus::isToolGroup(hotspot);
    if (place == menus::DropDownPlace::None && !flyout) {
        stand(QStringLiteral("hotspot %1 opens no drop-down for item %2")
                  .arg(hotspot)
                  .arg(ReplayItem));
        return;
    }
    plat::Image& drop = ui.Pic1J;
    // The picture is loaded before the switch below, so the flyout case reads drop.height() after
    // the load.
    loadDropDown(drop, nn + QStringLiteral("0077"),
        menus::firstLevelLayout(hotspot, { st.ScaleX, st.ScaleY }));
    switch (place) {
    case menus::DropDownPlace::BelowHotspot:
        // The hotspot label's coordinates have PicMenu's left and top added; the drop-down's top
        // is the label's bottom edge.
        drop.move(hot->left() + ui.PicMenu.left(), ui.PicMenu.top() + hot->top() + hot->height());
        break;
    case menus::DropDownPlace::FixedLeft:
        // Fixed design left, scaled; the top is computed as for BelowHotspot.
        drop.move(menus::kLastTitleDropDownLeft * st.ScaleX,
            ui.PicMenu.top() + hot->top() + hot->height());
        break;
    case menus::DropDownPlace::BelowPressedLook:
        // Placed below the label by ImgTool's height rather than the label's own, and without
        // PicMenu's offsets.
        drop.move(hot->left(), hot->top() + ui.ImgTool.height());
        break;
    // Only a tool group reaches this case; its flyout position comes from the hotspot's box and
    // the loaded drop-down's height.
    case menus::DropDownPlace::None: {
        const menus::Position at
            = menus::flyoutPosition(boxOf(*hot), drop.height(), { st.ScaleX, st.ScaleY });
        drop.move(at.left, at.top);
        break;
    }
    }
    drop.setVisible(true);
    // Continues by laying out the item labels and starting the glide to ReplayItem.
    Tool1JCSH();
}

void FrmYanShi::Tool1JCSH()
{
    const core::AppState& st = sys_.state;
    const menus::Scale scale { st.ScaleX, st.ScaleY };
    auto& ui = this->ui();
    // The highlight picture is emptied first, so no highlight from an earlier click shows during
    // the glide.
    ui.Img1J.setPicture(plat::Picture {});
    // Two forms of one layout: `own`, in the drop-down's frame, decides whether the item exists;
    // its onDemoWindow form, offset by Pic1J's box, positions the labels.
    const menus::ItemLayout own = menus::firstLevelLayout(ReplayHotspot, scale);
    applyLayout(ui.Lbl1J, menus::onDemoWindow(own, boxOf(ui.Pic1J), scale));
    if (!placed(own, ReplayItem)) {
        stand(QStringLiteral("item %1 is not in the drop-down of hotspot %2")
                  .arg(ReplayItem)
                  .arg(ReplayHotspot));
        return;
    }
    const plat::Label& item = ui.Lbl1J[ReplayItem];
    // The pointer glides to the label's centre while Shape1 frames the label; Timer6 then waits
    // for arrival and clicks through Tool1JClick.
    glideTo(centreOf(item.left(), item.width()), centreOf(item.top(), item.height()));
    ui.Shape1.move(item.left(), item.top(), item.width(), item.height());
    ui.Timer6.setEnabled(true);
}

void FrmYanShi::Tool1JClick(int16_t item)
{
    const core::AppState& st = sys_.state;
    auto& ui = this->ui();
    // ReplayItem takes the clicked index, so the second-level layout and the picture key below use
    // it.
    ReplayItem = item;
    const plat::Label* clicked = ui.Lbl1J.at(item);
    // A missing label ends the click without advancing the replay.
    if (!clicked)
        return;
    const QString key = pictureNumber(ReplayHotspot) + pictureNumber(ReplayItem);
    // An item with a second level has its drop-down loaded and placed over the first level's right
    // edge, at the clicked item's top.
    if (menus::opensSecondLevel(ReplayHotspot, ReplayItem)) {
        plat::Image& second = ui.Pic2J;
        loadDropDown(second, key + QStringLiteral("77"),
            menus::secondLevelLayout(ReplayHotspot, ReplayItem, { st.ScaleX, st.ScaleY }));
        second.move(
            ui.Pic1J.left() + ui.Pic1J.width() - kSecondLevelInset * st.ScaleX, clicked->top());
        second.setVisible(true);
        // Example with ScaleY 1: a second level 2000 high at top 7500 ends at 9500, past 8820, so
        // its top becomes 6820.
        if (second.top() + second.height() > kSecondLevelBottom * st.ScaleY)
            second.setTop(kSecondLevelBottom * st.ScaleY - second.height());
        // Past the right limit it moves to the first level's left side, overlapping it by 15 x
        // ScaleX; the top set above is kept.
        if (second.left() + second.width() > kSecondLevelRight * st.ScaleX)
            second.setLeft(ui.Pic1J.left() - second.width() + kSecondLevelFlipOverlap * st.ScaleX);
        // Only a path with a sub-item goes on into the second level; otherwise the second level is
        // just shown.
        if (ReplaySubItem != 0)
            Tool2JCSH();
    } else if (ReplaySubItem != 0) {
        stand(QStringLiteral("item %1 of hotspot %2 has no second level")
                  .arg(item)
                  .arg(ReplayHotspot));
    }

    ui.Img1J.move(clicked->left(), clicked->top());
    // The highlight name is chosen so that the last match wins: the key-based name by default, a
    // "4999"-prefixed name for items up to 40 of hotspots 24, 25, 26, 33 and 34, and the step's
    // own picture stem when its first descriptor is a 'D' naming this hotspot and item.
    QString highlight = key + QStringLiteral("00");
    const int h = ReplayHotspot;
    if (item <= 40 && (h == 24 || h == 25 || h == 26 || h == 33 || h == 34))
        highlight = QStringLiteral("4999") + pictureNumber(item);
    const auto d = StepRecord(st.StepLine).descriptor(field::Descriptor1);
    if (d.kind == u'D' && d.hotspot == ReplayHotspot && d.item == item)
        highlight = d.pictureStem + QStringLiteral("00");
    loadInterfacePicture(ui.Img1J, highlight);
    ui.Img1J.setVisible(true);
    // With no sub-item the path ends at this item and the replay advances now; otherwise
    // Tool2JClick advances it.
    if (ReplaySubItem == 0)
        advanceBy(ReplayNextCode);
}

void FrmYanShi::Tool2JCSH()
{
    const core::AppState& st = sys_.state;
    const menus::Scale scale { st.ScaleX, st.ScaleY };
    auto& ui = this->ui();
    // Same sequence as Tool1JCSH for the second level: layout against Pic2J, target ReplaySubItem,
    // arrival watched by Timer7.
    const menus::ItemLayout own = menus::secondLevelLayout(ReplayHotspot, ReplayItem, scale);
    applyLayout(ui.Lbl2J, menus::onDemoWindow(own, boxOf(ui.Pic2J), scale));
    if (!placed(own, ReplaySubItem)) {
        stand(QStringLiteral("item %1 is not in the second level of %2/%3")
                  .arg(ReplaySubItem)
                  .arg(ReplayHotspot)
                  .arg(ReplayItem));
        return;
    }
    const plat::Label& item = ui.Lbl2J[ReplaySubItem];
    glideTo(centreOf(item.left(), item.width()), centreOf(item.top(), item.height()));
    ui.Shape1.move(item.left(), item.top(), item.width(), item.height());
    ui.Timer7.setEnabled(true);
}

void FrmYanShi::Tool2JClick(int16_t)
{
    // The clicked index is ignored. Without a sub-item there is nothing to do, because Tool1JClick
    // already advanced the replay.
    if (ReplaySubItem == 0)
        return;
    advanceBy(ReplayNextCode);
    // The first-level highlight is hidden once the path finishes in the second level.
    ui().Img1J.setVisible(false);
}

void FrmYanShi::Timer6_Timer()
{
    if (!clickOnArrival(ui().Timer6))
        return;
    TickCount = 0;
    Tool1JClick(ReplayItem);
}

void FrmYanShi::Timer7_Timer()
{
    if (!clickOnArrival(ui().Timer7))
        return;
    TickCount = 0;
    Tool2JClick(ReplaySubItem);
}

// Drawn context menu ---------------------------------------------------------------------------

Measure FrmYanShi::labelMeasure(plat::Label& probe)
{
    // Every entry label has the same font: any of them measures a caption.
    return [&probe](const QString& caption) {
        // The probe is a real entry label, so each measurement overwrites its caption, and the
        // label must outlive the returned function. showEntry sets the caption again for every
        // entry that is shown.
        probe.setCaption(caption);
        return QSizeF(probe.width(), probe.height());
    };
}

std::optional<DemoMenu> FrmYanShi::stepMenu()
{
    const core::AppState& st = sys_.state;
    // With no active demonstration there is no menu; otherwise DemoMenuCode and DemoMenuNo are
    // stored as a side effect, even for a step naming no menu.
    if (st.DemoActive == 0)
        return std::nullopt;
    const DemoMenu m = demoMenuOf(StepRecord(st.StepLine));
    DemoMenuCode = m.code;
    DemoMenuNo = m.menuNo;
    return m;
}

void FrmYanShi::RightKeyMenu()
{
    const std::optional<DemoMenu> menuOfStep = stepMenu();
    if (!menuOfStep)
        return;
    const DemoMenu& m = *menuOfStep;
    const core::AppState& st = sys_.state;
    auto& ui = this->ui();
    // A zero family or menu number means the step names no block of the menu file.
    if (m.family == 0 || m.menuNo == 0) {
        stand(QStringLiteral("context-menu code %1 names no menu").arg(m.code));
        return;
    }
    // Every position comes from the menu file's block, the pointer, the window size and the scale;
    // the step's entry and item choose the aim. Captions are measured with the last label of LRM9.
    const ContextMenuDrawing d = drawContextMenu(blockOf(menuFile_, m.family, m.menuNo), PointerX,
        PointerY, width(), height(), st.ScaleX, st.ScaleY, m.entry, m.item,
        labelMeasure(ui.LRM9[kGroupEntries - 1]));
    showBody(ui.LRightMMenu, ui.ShapeRMain, d.body);
    // The four label groups follow d.groups in order. The cascade labels and triangles are indexed
    // from 1, while the drawing's arrays start at 0, hence g - 1.
    plat::ControlArray<plat::Label>* groups[] = { &ui.LRM2, &ui.LRM4, &ui.LRM6, &ui.LRM9 };
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < kGroupEntries; ++i)
            if (d.groups[g][i].shown)
                showEntry((*groups[g])[i], d.groups[g][i]);
    for (int g = 1; g <= 9; ++g) {
        if (!d.cascades[g - 1].shown)
            continue;
        showEntry(ui.LRMJL[g], d.cascades[g - 1]);
        plat::Image& t = ui.ImgJLSanjiao[g];
        t.move(d.triangles[g - 1].left, d.triangles[g - 1].top);
        t.setVisible(true);
    }
    for (int s = 0; s < kMenuSeparators; ++s)
        if (d.separators[s].shown)
            showEntry(ui.LRFGX[s], d.separators[s]);
    // Frames the aimed entry and starts TimerRM, or halts with the message when the drawing found
    // no such entry.
    aimAtEntry(d.aim, ui.TimerRM,
        QStringLiteral("menu %1 has no entry %2, item %3").arg(m.code).arg(m.entry).arg(m.item));
}

void FrmYanShi::RightKeySub()
{
    const std::optional<DemoMenu> menuOfStep = stepMenu();
    if (!menuOfStep)
        return;
    const DemoMenu& m = *menuOfStep;
    auto& ui = this->ui();
    const plat::Label& menu = ui.LRightMMenu;
    // Only an entry that opens a submenu gives the row the submenu starts at; otherwise the main
    // menu's top is used.
    const plat::Label* entry
        = stepengine::entryOpensSubmenu(m.entry) ? ui.LRMJL.at(m.entry) : nullptr;
    // Drawn from the same block as the main menu, beside the main menu's box.
    const SubmenuDrawing d = drawSubmenu(blockOf(menuFile_, m.family, m.menuNo),
        { menu.left(), menu.top(), menu.width(), menu.height() }, entry ? entry->top() : menu.top(),
        m.entry, m.item, labelMeasure(ui.LRS[kSubEntries - 1]));
    showBody(ui.LRightSub, ui.ShapeRSUB, d.body);
    for (int i = 0; i < kSubEntries; ++i)
        if (d.entries[i].shown)
            showEntry(ui.LRS[i], d.entries[i]);
    for (int s = 0; s < kSubSeparators; ++s)
        if (d.separators[s].shown)
            showEntry(ui.LRSFgx[s], d.separators[s]);
    aimAtEntry(d.aim, ui.TimerRS,
        QStringLiteral("submenu of menu %1 entry %2 has no item %3")
            .arg(m.code)
            .arg(m.entry)
            .arg(m.item));
}

void FrmYanShi::aimAtEntry(const Aim& aim, plat::Timer& arrival, const QString& missing)
{
    // A missing target halts the replay without moving the pointer or starting the timer.
    if (!aim.found) {
        stand(missing);
        return;
    }
    const Body& f = aim.frame;
    ui().Shape1.move(f.left, f.top, f.width, f.height);
    glideTo(aim.x, aim.y);
    arrival.setEnabled(true);
}

void FrmYanShi::TimerRM_Timer()
{
    if (!glideTick())
        return;
    auto& ui = this->ui();
    // The step line is decoded again for the entry. An item-group entry is the final click (ring,
    // then next step); any other entry opens the submenu, whose arrival TimerRS handles.
    const int entry = demoMenuOf(StepRecord(sys_.state.StepLine)).entry;
    // Stopped before either branch, so the arrival action runs once.
    ui.TimerRM.setEnabled(false);
    if (isItemGroup(entry)) {
        ringAtPointer();
        doNext();
    } else {
        RightKeySub();
    }
}

void FrmYanShi::TimerRS_Timer()
{
    if (clickOnArrival(ui().TimerRS))
        doNext();
}

} // namespace demo
