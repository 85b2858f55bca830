// Stages of the step loader: the list and location steps, and the dialog tab strips with their
// back button; the fourteen built-in tab strip descriptions; and the one rule of a click on a
// tab (clickTab), which the practice window and the demonstration both follow.

#include "core/system.h"
#include "platform/text.h"
#include "stepengine/answers.h"
#include "stepengine/stepengine.h"
#include "stepengine/steprecord.h"
#include "stepengine/tracing.h"

#include <array>
#include <cmath>
#include <span>

namespace stepengine {

namespace {
    // Thickness of each of the four border strips drawn around the list, in design units before
    // scaling; at ScaleX 1.2 a side strip is 18 wide.
    constexpr double kStrip = 15; // the list's border strips, one design pixel

    // TabStripSpec, one per dialog letter "A".."N" (155 characters): letter, tab count, row
    // Top, tab height, for each tab its page and Left, then the back button's rectangle.
    const std::array<QString, 14> kTabStrips {
        QStringLiteral(
            "A40540300101001015010100209301010031770101004255000000034800000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000004530609010800270"),
        QStringLiteral(
            "B30555300102001015010200210501020032280000000357000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000004935600011700270"),
        QStringLiteral(
            "C30555285103001015010300212001030032070000000300000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000004710484510950285"),
        QStringLiteral(
            "DC0510285104001015010400213351040032190104004322510400540801040065115104007015"
            "01040081125104009213010401031351040114140104012514500000000005070592510800270"),
        QStringLiteral(
            "E30555285105001015010500215601050033030000000420000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000004800613510800270"),
        QStringLiteral(
            "F60555285106001015010600212901060032100106004291010600537201060064530000000528"
            "00000000000000000000000000000000000000000000000000000000000005025496510800270"),
        QStringLiteral(
            "G20585285107001015010700210800000002310000000000000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000004980535510800270"),
        QStringLiteral(
            "H40555285108001015010800213801080032280108004357000000047700000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000005250465010800270"),
        QStringLiteral(
            "I30555285109001015010900209901090032280000000312000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000006690523510800270"),
        QStringLiteral(
            "J40540300110001015011000210051100031800110004267000000036600000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000004170541510800270"),
        QStringLiteral(
            "K40570300360094015036009509155010561770501055255000000033150000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000004560126010800270"),
        QStringLiteral(
            "L50540300400517012040051508704005181590501233229540051130600000003720000000000"
            "00000000000000000000000000000000000000000000000000000000000004455628510950285"),
        QStringLiteral(
            "M40540300400585012050123610204005921920501237316500000044700000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000006465501010800270"),
        QStringLiteral(
            "N20540300400736015040063009900000001950000000000000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000006420006003300330"),
    };
    namespace layout {
        // Position (counted from 1, as plat::mid counts) of the tab count character; tabStripStage
        // reads it with QString::at at kCount - 1 because at counts from 0.
        constexpr int kCount = 2; // "1".."9", "A".."D"
        // Each Field is a start position counted from 1 and a length within the 155-character
        // spec, read as a number by numberIn.
        constexpr Field kRowTop { 3, 4 };
        constexpr Field kTabHeight { 7, 3 };
        // For example, tab 2's page is characters 20..25 and its Left 26..29; tab 13's Left ends
        // at 139, just before the back button fields that begin at 140.
        constexpr int kPageLength = 6; // tab k's page at 10k, its Left at 10k + 6
        constexpr int kLeftLength = 4;
        constexpr Field kBackLeft { 140, 4 };
        constexpr Field kBackTop { 144, 4 };
        constexpr Field kBackWidth { 148, 4 };
        constexpr Field kBackHeight { 152, 4 };
        constexpr int kNoFollowingEdge = 990; // the width of a row's last tab
        // With 13 tabs, tabs 1..6 form the first row and 7..13 the second; a strip of 9 or fewer
        // tabs keeps one row and is never re-laid.
        constexpr int kTwoRows = 9; // more tabs than this make two rows of 6 and the rest
        constexpr int kFirstRow = 6;
        // Design units, scaled by ScaleY in layOutTabRows.
        constexpr double kRowDrop = 300; // the selected tab's row lies this much lower
    }
    // The back button's fixed size on a back step, which replaces the rectangle the tab spec gave
    // it.
    constexpr double kBackWidth = 1095, kBackHeight = 285;
    // Stored in BackCode for every step that is not a back step.
    const QString kNoBackCode = QStringLiteral("NONO");

    // Fixed widths of a two-row strip's last tabs, which have no following edge.
    struct FixedWidth {
        // Index into the tab labels, counted from 1 like the tabs.
        int tab;
        double width;
    };
    // Applied after the computed widths, so they override them; the practice window ends its rows
    // at tabs 6 and 12.
    constexpr FixedWidth kPracticeRowEnds[] = { { 6, 1050 }, { 12, 1050 } };
    // The demonstration's own row ends, tabs 13 and 7.
    constexpr FixedWidth kDemoRowEnds[] = { { 13, 1485 }, { 7, 1050 } };

    // ImgSelAD's Left for each row of the location list (rows 0..13).
    constexpr std::array<int, 14> kLocationOffsets { 30, 30, -120, -120, -270, -270, -270, -270,
        -270, -270, -270, -270, -270, -120 };
    // Offset for any row outside 0..13, so out-of-range rows need no caller check.
    constexpr int kOtherRowOffset = -270;

    double numberIn(const QString& s, Field f) { return plat::val(plat::mid(s, f.pos, f.len)); }
    double tabLeft(const QString& s, int k)
    {
        // Tab k's Left in design units; tabStripStage also reads k + 1 to get the following edge.
        return plat::val(plat::mid(s, 10 * k + layout::kPageLength, layout::kLeftLength));
    }
}

// Linear search on the first character; an unknown letter gives an empty string, which callers
// read as "keep the spec already in use".
QString tabStripSpec(QChar letter)
{
    for (const QString& s : kTabStrips)
        if (s.at(0) == letter)
            return s;
    return {};
}

int locationRowOffset(int row)
{
    if (row < 0 || row >= static_cast<int>(kLocationOffsets.size()))
        return kOtherRowOffset;
    return kLocationOffsets[row];
}

bool twoRowStrip(int tabCount) { return tabCount > layout::kTwoRows; }

// Tabs 1..6 give order 1 and later tabs order 2; layOutTabRows then drops the row holding that tab
// by kRowDrop.
int16_t rowOrderFor(int tab) { return tab > layout::kFirstRow ? 2 : 1; }

// Six characters starting at 10 × tab; callers pass tabs from 1, since tab 0's slot holds no page.
QString tabPageName(const QString& tabSpec, int tab)
{
    return plat::mid(tabSpec, 10 * tab, layout::kPageLength);
}

// picturesSetBy passes the current TabSpec as keptSpec, so the preloaded page is the one
// tabStripStage will show for the same record.
std::optional<QString> tabPageOf(const StepRecord& r, const QString& keptSpec)
{
    const std::optional<TabStep> tab = TabStep::of(r);
    // The expected tab's page is the step's own picture; tab 0 names no page.
    if (!tab || tab->hostImage < 1 || tab->hostImage > 5 || tab->shown < 1 || !tab->clicksATab())
        return std::nullopt;
    const QString known = tabStripSpec(tab->dialog);
    return tabPageName(known.isEmpty() ? keptSpec : known, tab->shown);
}

void showTabPage(core::System& sys, plat::Control& host, const QString& page)
{
    // A missing page picture is logged, not raised, so the step still loads with the host's old
    // picture.
    sys.logSkinFailure(setPictureOf(host, sys.skinFile(page)));
}

// Example: row Top 300, ScaleY 1.5 and host Top 1000 give upper 1450 and lower (300 + 300) × 1.5 +
// 1000 = 1900.
void layOutTabRows(plat::ControlArray<plat::Label>& tabs, const StepFields& f, double scaleY)
{
    const double rowTop = numberIn(f.TabSpec, layout::kRowTop);
    const double upper = rowTop * scaleY + f.TabHostTop;
    const double lower = (rowTop + layout::kRowDrop) * scaleY + f.TabHostTop;
    // Every tab is first put back on the upper line, so a row dropped for an earlier choice rises
    // again before the other row drops.
    for (int i = 1; i <= f.TabCount; ++i)
        tabs[i].setTop(upper);
    if (f.TabRowOrder == 2) {
        for (int i = layout::kFirstRow + 1; i <= f.TabCount; ++i)
            tabs[i].setTop(lower);
    } else {
        for (int i = 1; i <= layout::kFirstRow; ++i)
            tabs[i].setTop(lower);
    }
}

// Asks the learner to choose tab number `tab`; both tabStripStage and a wrong click in clickTab
// show it.
QString tabPromptCaption(int tab)
{
    return QStringLiteral("请选择第") + QString::number(tab) + QStringLiteral("个选项卡");
}

// A click first shows the clicked tab's page; a right click then puts back the host picture saved
// by tabStripStage, so the step's own picture wins over the page.
void clickTab(core::System& sys, StepWindow& window, int tab)
{
    const core::AppState& st = sys.state;
    StepControls c = window.stepControls();
    StepFields& f = window.stepFields();
    plat::Control* host
        = f.TabHostImage >= 1 && f.TabHostImage <= 5 ? c.images[f.TabHostImage - 1] : nullptr;
    if (host)
        showTabPage(sys, *host, tabPageName(f.TabSpec, tab));
    // The demonstration keeps its rows where tabStripStage laid them.
    if (twoRowStrip(f.TabCount) && !window.demonstration()) {
        f.TabRowOrder = rowOrderFor(tab);
        window.layOutTabRows();
    }
    plat::Label& area = *c.Label1;
    // Stays on the target area when the expected tab has no label, so the frame always has
    // something to trace.
    const plat::Control* framed = &area;
    if (tab == f.TabToClick) {
        if (host)
            setPictureOf(*host, f.TabHostPicture);
        area.setVisible(true);
        c.LHelp->setCaption(f.SavedHint);
        area.setHeight(f.TargetHeight * st.ScaleY);
        area.setWidth(f.TargetWidth * st.ScaleX);
    } else {
        c.LHelp->setCaption(tabPromptCaption(f.TabToClick));
        // A one-twip target area cannot take the click that completes the step until the expected
        // tab is chosen.
        area.setHeight(kOneTwip);
        area.setWidth(kOneTwip);
        if (const plat::Label* expected = c.LblXXK->at(f.TabToClick))
            framed = expected;
    }
    trace(*c.Shape1, *framed);
    QString caption = c.LHelp->caption();
    // Done after either branch, so a saved hint with '|' shows as separate lines.
    caption.replace(u'|', QStringLiteral("\r\n"));
    c.LHelp->setCaption(caption);
}

// Saves the host's place and picture before showing any page, lays out tabs and back button from
// the spec relative to that place, then overrides the back button for a back step.
void StepEngine::tabStripStage()
{
    const core::AppState& st = sys_.state;
    const double sx = st.ScaleX, sy = st.ScaleY;
    const StepRecord r(st.StepLine);
    StepControls c = window_.stepControls();
    StepFields& f = window_.stepFields();
    plat::ControlArray<plat::Label>& tabs = *c.LblXXK;
    const bool demo = window_.demonstration();

    if (const std::optional<TabStep> tab = TabStep::of(r)) {
        if (demo)
            c.Shape4->setVisible(false);
        f.TabToClick = tab->toClick;
        f.TabHostImage = tab->hostImage;
        c.LHelp->setCaption(tabPromptCaption(f.TabToClick));
        if (const QString known = tabStripSpec(tab->dialog); !known.isEmpty())
            f.TabSpec = known; // an unknown letter keeps the dialog of the last tab step
        const QString& s = f.TabSpec;

        // With no host image in 1..5, the tabs are placed relative to the last host place stored.
        if (f.TabHostImage >= 1 && f.TabHostImage <= 5) {
            plat::Control& host = *c.images[f.TabHostImage - 1];
            // Rounded half to even into 16 bits; a place beyond them keeps the one before.
            if (const auto left = plat::toInt16(host.left()); left.ok())
                f.TabHostLeft = left.value();
            if (const auto top = plat::toInt16(host.top()); top.ok())
                f.TabHostTop = top.value();
            // Kept so that clickTab can restore the step's picture once the right tab is chosen.
            f.TabHostPicture = pictureOf(host);
            if (const std::optional<QString> page = tabPageOf(r, s))
                showTabPage(sys_, host, *page);
        }

        // An empty spec, meaning no known letter has been seen yet, gives no tabs.
        f.TabCount = s.isEmpty() ? 0 : tabNumber(s.at(layout::kCount - 1));
        // Starts at 0 so the back button's caption is cleared too.
        for (int k = 0; k <= f.TabCount; ++k)
            tabs[k].setCaption(QString());
        for (int k = 1; k <= f.TabCount; ++k) {
            plat::Label& tab = tabs[k];
            // For example, Lefts 100 and 250 give width 150; a smaller following Left, such as 0,
            // gives a negative width and the fixed one.
            double width = tabLeft(s, k + 1) - tabLeft(s, k);
            if (width < 0)
                width = layout::kNoFollowingEdge;
            // Spec values are design units scaled, then offset by the host place, which is already
            // in displayed units.
            tab.setTop(numberIn(s, layout::kRowTop) * sy + f.TabHostTop);
            tab.setHeight(numberIn(s, layout::kTabHeight) * sy);
            tab.setLeft(tabLeft(s, k) * sx + f.TabHostLeft);
            tab.setWidth(width * sx);
        }
        if (twoRowStrip(f.TabCount)) {
            for (const FixedWidth& w : demo ? std::span(kDemoRowEnds) : std::span(kPracticeRowEnds))
                tabs[w.tab].setWidth(w.width * sx);
            // The rows follow the tab now shown, not the one to click, until clickTab re-lays
            // them.
            f.TabRowOrder = rowOrderFor(tab->shown);
            window_.layOutTabRows();
        }
        // Label 0 is the back button, the same label the list stage uses to show the chosen item.
        plat::Label& back = tabs[0];
        back.setLeft(numberIn(s, layout::kBackLeft) * sx + f.TabHostLeft);
        back.setTop(numberIn(s, layout::kBackTop) * sy + f.TabHostTop);
        back.setWidth(numberIn(s, layout::kBackWidth) * sx);
        back.setHeight(numberIn(s, layout::kBackHeight) * sy);

        plat::Label& area = *c.Label1;
        if (!tab->clicksATab()) {
            area.setWidth(f.TargetWidth * sx);
            area.setHeight(f.TargetHeight * sy);
            c.LHelp->setCaption(f.SavedHint);
            trace(*c.Shape1, area);
        } else {
            // The target area waits for the expected tab; the frame shows where that tab is.
            area.setWidth(kOneTwip);
            area.setHeight(kOneTwip);
            trace(*c.Shape1, tabs[f.TabToClick]);
        }
    } else {
        trace(*c.Shape1, *c.Label1);
    }

    // A back step's button is placed by the drag target fields, not the tab spec, and replaces any
    // rectangle set above.
    if (isBackStep(r)) {
        f.BackCode = r.text(field::BackCode);
        plat::Label& back = tabs[0];
        back.setHeight(kBackHeight * sy);
        back.setWidth(kBackWidth * sx);
        back.setLeft(r.number(field::DragTargetX) * sx);
        back.setTop(r.number(field::DragTargetY) * sy);
        back.setCaption(QString());
    } else {
        f.BackCode = kNoBackCode;
    }
}

void StepEngine::listAndLocationStage(const StepAction& action)
{
    const core::AppState& st = sys_.state;
    const StepRecord r(st.StepLine);
    StepControls c = window_.stepControls();
    plat::ListBox& list = *c.LstLA;
    plat::Label& chosen = (*c.LblXXK)[0];
    const auto& [left, right, top, bottom] = c.listBorder;

    if (action.family == ActionKind::List) {
        list.setVisible(true);
        for (plat::Control* strip : c.listBorder)
            strip->setVisible(true);
        plat::TextBox& t = *c.Text1;
        // The list takes Text1's rectangle and Text1 is hidden, so the list stands where the
        // answer field was.
        list.move(t.left(), t.top(), t.width(), t.height());
        t.setVisible(false);
        const double l = list.left(), tp = list.top(), w = list.width(), h = list.height();
        const double sx = kStrip * st.ScaleX, sy = kStrip * st.ScaleY;
        // Left and right strips span the full height and top and bottom the full width, all drawn
        // inside the list's rectangle.
        left->move(l, tp, sx, h);
        right->move(l + w - sx, tp, sx, h);
        top->move(l, tp, w, sy);
        bottom->move(l, tp + h - sy, w, sy);

        // Items are separated by '|': "a|b|c" gives three items, and an empty line gives one empty
        // item.
        const QString items = lineText(answerLineFor(action.listLine));
        list.clear();
        for (const QString& item : items.split(u'|'))
            list.addItem(item);
        // Raises the list's check; an index beyond the items, or a field that is no number,
        // selects nothing and checks nothing.
        if (const std::optional<int> preset = answerLineNumber(r.text(field::PresetLine)))
            list.setListIndex(*preset).ignore();
        if (list.visible()) {
            // Unless the check has just completed the step and closed the list.
            chosen.setCaption(list.list(list.listIndex()));
            // Label 0 is sized to the list so the chosen item shows across the list's width.
            chosen.setWidth(list.width());
        }
    } else {
        list.setVisible(false);
        for (plat::Control* strip : c.listBorder)
            strip->setVisible(false);
        // Clears label 0 so no list choice is left showing on a step without a list.
        chosen.setCaption(QString());
    }

    if (action.family == ActionKind::Location) {
        // Only the list's place is moved; it keeps its own size.
        c.PicList->move(c.Text1->left(), c.Text1->top());
        c.PicList->setVisible(true);
        window_.chooseLocationRow(action.presetRow);
    } else {
        c.PicList->setVisible(false);
    }
}

} // namespace stepengine
