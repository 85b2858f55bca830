/*
 * Lays out the demonstration's drawn context menu and its submenu in window twips. demoMenuOf
 * reads which menu, entry and item a step names, blockOf cuts that menu's fifteen lines from the
 * menu file, and drawContextMenu and drawSubmenu turn a block into label and line positions plus
 * the aim. Each drawing stacks rows downward from its top first, then sizes the body from the
 * widest caption, then places the width-dependent pieces, and only then moves everything together
 * and computes the aim.
 */
#include "demo/drawnmenu.h"

#include "demo/glide.h"
#include "menus/menufile.h"
#include "platform/rounding.h"

#include <algorithm>

namespace demo {

// A menu line's items index the label arrays directly: a line split into more items than a
// drawn menu has labels would write past them.
static_assert(kGroupEntries >= menus::kMaxItems && kSubEntries >= menus::kMaxItems);

namespace {
    // Context menu.
    constexpr double kFirstRow = 90; // below the body's top
    constexpr double kRow = 270;
    constexpr double kSeparatorRow = 135;
    constexpr double kTextInset = 300;
    constexpr double kLineInset = 60;
    constexpr double kBodyExtra = 690; // widest entry + this
    constexpr double kTriangleFromRight = 180;
    constexpr double kTriangleDown = 30;
    // Both lift values are multiplied by scaleY: a body ending within 300 of the bottom edge is
    // raised so that it ends 600 above it.
    constexpr double kLiftTest = 300; // times ScaleY
    constexpr double kLiftTo = 600; // times ScaleY
    constexpr double kFrameHeight = 270; // times ScaleY
    constexpr double kFrameAbove = 135; // times ScaleX
    // Submenu.
    constexpr double kSubFirstRow = 135;
    constexpr double kSubOverlap = 60;
    constexpr double kSubFrameHeight = 285;
    constexpr double kSubFrameAbove = 60;

    // Entry position G and its block line (from 0).
    constexpr int kRowLine[10] = { 0, 1, 3, 4, 6, 7, 9, 10, 12, 14 };
    // The submenu line of cascade entry G.
    constexpr int kSubmenuLine[10] = { 0, 2, 0, 5, 0, 8, 0, 11, 13, 0 };

    // A block line of exactly "0" marks an absent entry: it takes no row at all.
    const QString kAbsent = QStringLiteral("0");
    const QString kSeparator = QStringLiteral("-");

    void shift(DrawnLabel& l, double dx, double dy)
    {
        l.left += dx;
        l.top += dy;
    }
    void shift(DrawnLine& l, double dx, double dy)
    {
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
    }

    // A hidden label, such as the slot a separator leaves empty, gives a not-found aim, so the
    // pointer stands.
    Aim aimAt(const DrawnLabel& l)
    {
        if (!l.shown)
            return {};
        return { true, centreOf(l.left, l.width), centreOf(l.top, l.height), {} };
    }
}

bool isItemGroup(int entry) { return entry == 2 || entry == 4 || entry == 6 || entry == 9; }

// The family comes from the named code only for a context-menu code, as its family minus 2 (3
// gives 1, 4 gives 2). A written family of 3 or 4 overrides it, so written family 4 always yields
// family 2.
DemoMenu demoMenuOf(const stepengine::StepRecord& step)
{
    DemoMenu m;
    m.code = static_cast<int16_t>(menus::menuCodeOfStep(step));
    const stepengine::MenuCode named = stepengine::MenuCode::of(m.code);
    m.family = stepengine::isContextMenuCode(m.code) ? named.family - 2 : 0;
    const stepengine::MenuCode written = step.action().menu;
    if (written.family == 3 || written.family == 4)
        m.family = written.family - 2;
    m.menuNo = static_cast<int16_t>(named.menu);
    m.entry = written.entry;
    m.item = written.item;
    return m;
}

// Block lines are numbered from 1, hence the minus 1. Padding keeps every later index inside the
// list.
QStringList blockOf(const QStringList& menuFile, int family, int menuNo)
{
    const menus::LineRange lines = menus::blockLines(family == 0 ? 0 : family + 2, menuNo);
    QStringList block = menuFile.mid(lines.first - 1, menus::kBlockLines);
    while (block.size() < menus::kBlockLines)
        block << QString();
    return block;
}

ContextMenuDrawing drawContextMenu(const QStringList& block, int32_t pointerX, int32_t pointerY,
    double windowWidth, double windowHeight, double scaleX, double scaleY, int entry, int item,
    const Measure& measure)
{
    ContextMenuDrawing d;
    Body& b = d.body;
    b.left = pointerX;
    b.top = pointerY;
    // Each caption row adds kRow and each separator adds kSeparatorRow; the final y gives the
    // body's height.
    double y = b.top + kFirstRow;
    double widest = 0;
    int s = 0;
    for (int g = 1; g <= 9; ++g) {
        const QString line = block.value(kRowLine[g]);
        if (line == kAbsent)
            continue;
        // A cascade entry takes one row. Its triangle's left waits until the body width is known.
        if (stepengine::entryOpensSubmenu(g)) {
            DrawnLabel& l = d.cascades[g - 1];
            const QSizeF size = measure(line);
            l = { true, line, b.left + kTextInset, y, size.width(), size.height() };
            d.triangles[g - 1] = { true, QString(), 0, y + kTriangleDown, 0, 0 };
            y += kRow;
            continue;
        }
        auto& labels = d.groups[kGroupIndexOf[g]];
        const QStringList pieces = menus::splitItems(line);
        for (int k = 0; k < pieces.size(); ++k) {
            // A separator past the tenth still takes its row height but is not drawn. Because k
            // counts separators too, the label slot at a separator's index stays hidden.
            if (pieces[k] == kSeparator) {
                if (s < kMenuSeparators)
                    d.separators[s] = { true, b.left + kLineInset, y, 0, y };
                y += kSeparatorRow;
                ++s;
                continue;
            }
            const QSizeF size = measure(pieces[k]);
            labels[k] = { true, pieces[k], b.left + kTextInset, y, size.width(), size.height() };
            // Only item captions count toward the widest; cascade captions do not widen the body.
            widest = std::max(widest, plat::roundHalfEven(size.width()));
            y += kRow;
        }
    }
    // For example, a widest item of 1200 gives a width of 1890.
    b.width = widest + kBodyExtra;
    b.height = y - b.top;
    for (DrawnLabel& t : d.triangles)
        if (t.shown)
            t.left = b.left + b.width - kTriangleFromRight;
    for (DrawnLine& l : d.separators)
        if (l.shown)
            l.x2 = l.x1 + b.width - 2 * kLineInset;

    double dx = 0, dy = 0;
    // Flip example: window 12000 wide, pointer at 9000, width 1890. Since 10890 >= 10110, the body
    // moves to 7110, so its right edge meets the pointer.
    if (b.left + b.width >= windowWidth - b.width)
        dx = -b.width;
    // Lift example with scaleY 1 in a window 9000 high: a bottom at 8800 reaches 8700 or more, so
    // dy is -(8800 - 8400) = -400.
    if (b.top + b.height >= windowHeight - kLiftTest * scaleY)
        dy = -((b.top + b.height) - (windowHeight - kLiftTo * scaleY));
    b.left += dx;
    b.top += dy;
    for (auto& group : d.groups)
        for (DrawnLabel& l : group)
            shift(l, dx, dy);
    for (DrawnLabel& l : d.cascades)
        shift(l, dx, dy);
    for (DrawnLabel& l : d.triangles)
        shift(l, dx, dy);
    for (DrawnLine& l : d.separators)
        shift(l, dx, dy);

    // Items aim only inside an item group with an in-range index, and cascade entries aim at their
    // caption. Any other entry leaves the aim not found and draws no frame.
    if (isItemGroup(entry) && item >= 0 && item < kGroupEntries)
        d.aim = aimAt(d.groups[kGroupIndexOf[entry]][item]);
    else if (stepengine::entryOpensSubmenu(entry))
        d.aim = aimAt(d.cascades[entry - 1]);
    if (d.aim.found)
        d.aim.frame = { b.left, d.aim.y - kFrameAbove * scaleX, b.width, kFrameHeight * scaleY };
    return d;
}

// The submenu overlaps the menu's right edge by 60. For an entry that opens no submenu its line is
// empty, so it has no entries and no aim.
SubmenuDrawing drawSubmenu(const QStringList& block, const Body& menu, double entryTop, int entry,
    int item, const Measure& measure)
{
    SubmenuDrawing d;
    Body& b = d.body;
    b.left = menu.left + menu.width - kSubOverlap;
    b.top = stepengine::entryOpensSubmenu(entry) ? entryTop : menu.top;
    const QString line
        = stepengine::entryOpensSubmenu(entry) ? block.value(kSubmenuLine[entry]) : QString();
    double y = plat::roundHalfEven(b.top + kSubFirstRow);
    double widest = 0;
    int s = 0;
    const QStringList pieces = menus::splitItems(line);
    for (int k = 0; k < pieces.size(); ++k) {
        if (pieces[k] == kSeparator) {
            if (s < kSubSeparators)
                d.separators[s] = { true, b.left + kLineInset, y, 0, y };
            y += kSeparatorRow;
            ++s;
            continue;
        }
        const QSizeF size = measure(pieces[k]);
        d.entries[k] = { true, pieces[k], b.left + kTextInset, y, size.width(), size.height() };
        widest = std::max(widest, plat::roundHalfEven(size.width()));
        y += kRow;
    }
    b.width = widest + kBodyExtra;
    b.height = y - b.top;
    for (DrawnLine& l : d.separators)
        if (l.shown)
            l.x2 = l.x1 + b.width - 2 * kLineInset;
    if (item >= 0 && item < kSubEntries)
        d.aim = aimAt(d.entries[item]);
    // The submenu frame's offset and height are fixed twips, not scaled.
    if (d.aim.found)
        d.aim.frame = { b.left, d.entries[item].top - kSubFrameAbove, b.width, kSubFrameHeight };
    return d;
}

} // namespace demo
