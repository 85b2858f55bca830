// The unit panel: units in two pages of ten buttons, a scope, a chart of learned and unlearned
// questions, and the launch of unit practice.

#include "core/errorreport.h"
#include "core/system.h"
#include "home/frmfengmian.h"
#include "home/homeflow.h"
#include "home/homerules.h"
#include "platform/text.h"
#include "records/homefiles.h"
#include "records/learnerrecords.h"
#include "records/recordfiles.h"
#include "stepengine/questionset.h"
#include "widgets/msgbox.h"

#include <algorithm>

namespace home {

namespace {
    // Height in design twips of a bar that holds all questions of the choice. chooseUnit scales
    // each bar by its share of the total and then by ScaleY. Example: 30 unlearned of 120 gives
    // 3570 * 30 / 120 = 892.5.
    constexpr double kFullBar = 3570; // design twips of a bar of all the questions
    // Each bar's top is set to this line minus the bar's height, so both bars grow upward from the
    // same base.
    constexpr double kBarBase = 5550; // design twips: the line both bars stand on
    constexpr int kUnitsPerPage = 10;

    // Cuts the double from plat::val to an int. It reads the count cells of ModuleSettings
    // (columns 2 and 3).
    int numberOf(const QString& s) { return static_cast<int>(plat::val(s)); }

    // The units the panel can show: the module's, at most one button each.
    int shownUnits(const core::AppState& st)
    {
        // A negative or oversized UnitCount can never make the panel index more buttons than
        // kMaxUnitButtons.
        return std::clamp<int>(st.UnitCount, 0, kMaxUnitButtons);
    }
}

// Rebuilds the whole panel from the progress file. It resets SelectedUnit and UnitScope and ends
// by clicking the all-units button.
void FrmFengmian::unitRefresh()
{
    core::AppState& st = sys_.state;
    // Failures below, such as missing skin pictures, are reported under this routine name.
    const core::ErrorSite site(st, QStringLiteral("fengmaincsh"));
    auto& ui = this->ui();
    const double sx = st.ScaleX;
    const double sy = st.ScaleY;

    // The progress file fitted to the unit sizes and written back: after a bank update every
    // unit has one flag per question, the new questions unlearned.
    const auto sizes = records::readUnitSizes(records::DataDir::of(sys_), site);
    // Besides returning the lines, this sets unitProgressUnreadable_. startUnitPractice checks
    // that flag before it starts any practice.
    const QStringList progress = records::refreshUnitProgress(
        records::RecordsDir::of(sys_), sizes, site, &unitProgressUnreadable_);

    // ModuleSettings columns 2 to 4 of the module's units; the others empty, so that no row
    // beyond the module adds to the totals of all units.
    for (int u = 0; u < static_cast<int>(st.ModuleSettings.size()); ++u) {
        // Column 2 holds the question count, column 3 the unlearned ("F") count and column 4 the
        // flag string.
        auto& row = st.ModuleSettings[static_cast<size_t>(u)];
        // Rows past UnitCount are emptied so stale counts from a larger module are dropped.
        if (u >= st.UnitCount) {
            row[2].clear();
            row[3].clear();
            row[4].clear();
            continue;
        }
        // QStringList::value gives an empty string past the list's end, so a unit missing from the
        // file reads as 0 questions and 0 unlearned.
        const QString line = progress.value(u);
        const QString trimmed = plat::trimSpaces(line);
        // Example: a line "TFFT" gives column 2 = "4", column 3 = "2" and column 4 = "TFFT". The F
        // count is taken on the untrimmed line.
        row[2] = QString::number(trimmed.size());
        row[4] = trimmed;
        row[3] = QString::number(line.count(u'F'));
    }

    // Left column, at the foot of the panel.
    ui.PicUnitLeft.setLeft(0);
    // Sits 30 scaled twips above the bottom of PicTiKu.
    ui.PicUnitLeft.setTop(ui.PicTiKu.height() - ui.PicUnitLeft.height() - 30 * sy);
    sys_.reportSkinFailure(
        site, ui.PicUnitLeft.setPicture(sys_.skinFile(QStringLiteral("l20054"))));

    // Unit buttons; page 1 shows first.
    for (int i = cmd::FirstUnit; i <= cmd::LastUnit; ++i) {
        // k is the zero-based unit index; it is also the ModuleSettings row that gives the
        // caption.
        const int k = i - cmd::FirstUnit;
        widgets::mirtButton& b = ui.ClickBotn[i];
        // The vertical slot comes from i % 10, in steps of 525 design twips below the 870-twip
        // all-units button.
        b.move(15 * sx, (870 + 525 * (i % 10)) * sy, 2700 * sx, 525 * sy);
        b.setFontSize(9 * sx);
        b.setForeColor(0x000000);
        b.setCaption(unitCaption(k, st.ModuleSettings[static_cast<size_t>(k)][1]));
        sys_.reportSkinFailure(site, b.setPicture(sys_.skinFile(QStringLiteral("l20045"))));
        // Only the first ten units start visible; setUnitPage switches which set shows later.
        b.setVisible(k < kUnitsPerPage);
    }

    // The button of all units, above the unit buttons.
    ui.ClickBotn[cmd::AllUnits].move(15 * sx, 0, 2700 * sx, 870 * sy);
    sys_.reportSkinFailure(
        site, ui.ClickBotn[cmd::AllUnits].setPicture(sys_.skinFile(QStringLiteral("l20044"))));

    // No unit chosen yet; the page buttons, the second one off when ten units fit on one page.
    SelectedUnit = -1;
    widgets::mirtButton& page1 = ui.ClickBotn[cmd::UnitPage1];
    widgets::mirtButton& page2 = ui.ClickBotn[cmd::UnitPage2];
    page1.move(150 * sx, 6270 * sy, 1185 * sx, 555 * sy);
    page1.setCaption(QStringLiteral("1-10单元"));
    sys_.reportSkinFailure(site, page1.setPicture(sys_.skinFile(QStringLiteral("l20086"))));
    page2.move(1365 * sx, 6270 * sy, 1185 * sx, 555 * sy);
    page2.setEnabled(true);
    // Example: UnitCount 14 gives the caption "11-14单元".
    page2.setCaption(
        QStringLiteral("11-") + QString::number(st.UnitCount) + QStringLiteral("单元"));
    sys_.reportSkinFailure(site, page2.setPicture(sys_.skinFile(QStringLiteral("l20046"))));
    for (widgets::mirtButton* b : { &page1, &page2 }) {
        b->setForeColor(0xFFFFFF);
        b->setFontSize(9 * sx);
    }
    // Ten or fewer units fit on page 1, so page 2 is disabled and blank. Example: 7 units gives
    // "1-7单元".
    if (st.UnitCount <= 10) {
        page2.setEnabled(false);
        page2.setCaption(QString());
        page1.setCaption(
            QStringLiteral("1-") + QString::number(st.UnitCount) + QStringLiteral("单元"));
    }

    // Chart: the grid, then the learned and unlearned bars side by side.
    ui.ImgUnitGezi.move(2730 * sx, 1680 * sy);
    sys_.reportSkinFailure(
        site, ui.ImgUnitGezi.setPicture(sys_.skinFile(QStringLiteral("l20055"))));
    // The learned bar D sits at 5910 design twips and the unlearned bar C 1500 further right. Only
    // their heights and tops change in chooseUnit.
    ui.ImgUnitD.setLeft((1500 + 4410) * sx);
    ui.ImgUnitD.setWidth(900 * sx);
    ui.ImgUnitC.setLeft(ui.ImgUnitD.left() + 1500 * sx);
    ui.ImgUnitC.setWidth(900 * sx);

    // Scope buttons, "all" chosen.
    UnitScope = 0;
    // Lays out three scope buttons, 1500 twips apart; only the first gets the chosen face here.
    // startUnitPractice reads scope 0 as the whole unit.
    for (int s = 0; s <= 2; ++s)
        ui.ClickBotn[cmd::FirstUnitScope + s].move(
            (4485 + 1500 * s) * sx, 5700 * sy, 900 * sx, 375 * sy);
    sys_.reportSkinFailure(site,
        ui.ClickBotn[cmd::FirstUnitScope].setPicture(sys_.skinFile(QStringLiteral("l20087"))));

    // Title and labels.
    ui.imgPicIII.move(3150 * sx, 420 * sy);
    sys_.reportSkinFailure(site, ui.imgPicIII.setPicture(sys_.skinFile(QStringLiteral("l20064"))));
    ui.LblUnitDQCAP[1].setFontSize(12 * sx);
    ui.LblUnitDQCAP[1].move(4245 * sx, 630 * sy);
    ui.LblUnitDQCAP[0].setFontSize(10 * sx);
    ui.LblUnitDQCAP[0].move(ui.LblUnitDQCAP[1].left(), 975 * sy);
    ui.LblUnitDQCAP[2].move(4590 * sx, 1740 * sy);
    // Labels 3 and 4 follow their bars horizontally; chooseUnit sets their tops to sit 240 twips
    // above each bar.
    ui.LblUnitDQCAP[3].setLeft(ui.ImgUnitD.left() + 240 * sx);
    ui.LblUnitDQCAP[4].setLeft(ui.ImgUnitC.left() + 240 * sx);

    // All units chosen, so the chart opens on the whole bank.
    ClickBotn_Click(cmd::AllUnits);
}

// Page 1 puts the chosen face on the first page button and the other face on the second; page 2
// swaps them.
void FrmFengmian::setUnitPage(int page)
{
    auto& ui = this->ui();
    const core::ErrorSite site(sys_.state, QStringLiteral("clickbotn"));
    const int units = shownUnits(sys_.state);
    const QString chosen = sys_.skinFile(QStringLiteral("l20086"));
    const QString other = sys_.skinFile(QStringLiteral("l20046"));
    sys_.reportSkinFailure(
        site, ui.ClickBotn[cmd::UnitPage1].setPicture(page == 1 ? chosen : other));
    sys_.reportSkinFailure(
        site, ui.ClickBotn[cmd::UnitPage2].setPicture(page == 1 ? other : chosen));
    // A button shows only when its half matches the page and it is within the shown units.
    // Example: 14 units on page 2 shows k 10 to 13 only.
    for (int k = 0; k <= cmd::LastUnit - cmd::FirstUnit; ++k)
        ui.ClickBotn[cmd::FirstUnit + k].setVisible(
            (k < kUnitsPerPage) == (page == 1) && k < units);
}

// index is a ClickBotn index: either the all-units button or one unit button.
void FrmFengmian::chooseUnit(int index)
{
    const core::AppState& st = sys_.state;
    auto& ui = this->ui();
    const double sy = st.ScaleY;
    SelectedUnit = static_cast<int16_t>(index - cmd::FirstUnit);
    int total = 0;
    int unlearned = 0;
    if (index == cmd::AllUnits) {
        ui.LblUnitDQCAP[1].setCaption(QStringLiteral("所有题库中题目"));
        for (int u = 0; u < static_cast<int>(st.ModuleSettings.size()); ++u) {
            total += unitSize(st, u);
            unlearned += numberOf(st.ModuleSettings[static_cast<size_t>(u)][3]);
        }
    } else {
        const int u = index - cmd::FirstUnit;
        // Choosing a unit also brings its page forward.
        setUnitPage(u < kUnitsPerPage ? 1 : 2);
        const auto& row = st.ModuleSettings[static_cast<size_t>(u)];
        ui.LblUnitDQCAP[1].setCaption(
            QStringLiteral("第") + QString::number(u + 1) + QStringLiteral("单元 ") + row[1]);
        total = unitSize(st, u);
        unlearned = numberOf(row[3]);
    }
    // Label 2 shows the total, label 3 the learned count (total minus unlearned) and label 4 the
    // unlearned count.
    ui.LblUnitDQCAP[2].setCaption(QString::number(total) + QStringLiteral("题"));
    ui.LblUnitDQCAP[3].setCaption(QString::number(total - unlearned) + QStringLiteral("题"));
    ui.LblUnitDQCAP[4].setCaption(QString::number(unlearned) + QStringLiteral("题"));

    // An empty choice draws empty bars rather than keeping the last choice's.
    const double unlearnedHeight = total > 0 ? kFullBar * unlearned / total * sy : 0;
    const double learnedHeight = total > 0 ? kFullBar * (total - unlearned) / total * sy : 0;
    ui.ImgUnitC.setHeight(unlearnedHeight);
    ui.ImgUnitC.setTop(kBarBase * sy - unlearnedHeight);
    ui.ImgUnitD.setHeight(learnedHeight);
    ui.ImgUnitD.setTop(kBarBase * sy - learnedHeight);
    ui.LblUnitDQCAP[3].setTop(ui.ImgUnitD.top() - 240 * sy);
    ui.LblUnitDQCAP[4].setTop(ui.ImgUnitC.top() - 240 * sy);

    // Every unit button and the all-units button is re-enabled, then only the current choice is
    // disabled, so it cannot be clicked again.
    for (int i = cmd::AllUnits; i <= cmd::LastUnit; ++i)
        ui.ClickBotn[i].setEnabled(true);
    ui.ClickBotn[index].setEnabled(false);
}

void FrmFengmian::unitPage(int index)
{
    // A page button chooses the first unit of its page. Example: page 2 gives SelectedUnit 10.
    SelectedUnit = static_cast<int16_t>(kUnitsPerPage * (index - cmd::UnitPage1));
    ClickBotn_Click(cmd::FirstUnit + SelectedUnit);
    // This runs after the click, so the page and faces left on screen are the ones for the button
    // pressed.
    setUnitPage(index - cmd::UnitPage1 + 1);
}

void FrmFengmian::unitScope(int index)
{
    auto& ui = this->ui();
    const core::ErrorSite site(sys_.state, QStringLiteral("clickbotn"));
    // Scope 0 is the whole unit, 1 the learned questions and 2 the unlearned ones, as
    // startUnitPractice reads them.
    UnitScope = static_cast<int16_t>(index - cmd::FirstUnitScope);
    for (int i = cmd::FirstUnitScope; i <= cmd::LastUnitScope; ++i)
        sys_.reportSkinFailure(site,
            ui.ClickBotn[i].setPicture(sys_.skinFile(buttonFaceName(i == index ? i + 50 : i))));
}

void FrmFengmian::unitTab()
{
    const core::AppState& st = sys_.state;
    showPanel(cmd::UnitsTab);
    QList<UnitTotals> units;
    // Gathers each shown unit's size and unlearned count; autoChosenUnitButton picks which button
    // to click from those totals.
    for (int u = 0; u < shownUnits(st); ++u) {
        const auto& row = st.ModuleSettings[static_cast<size_t>(u)];
        units.append({ numberOf(row[2]), numberOf(row[3]) });
    }
    ClickBotn_Click(autoChosenUnitButton(units));
    ui().PicAd.setVisible(true);
}

void FrmFengmian::startUnitPractice()
{
    core::AppState& st = sys_.state;
    // A negative SelectedUnit means no unit has been chosen. The message gives the module's unit
    // count.
    if (SelectedUnit < 0) {
        widgets::ask(sys_, QStringLiteral("单元练习"),
            QStringLiteral("\r\n本模块共有") + QString::number(st.UnitCount)
                + QStringLiteral(
                    "单元\r\n\r\n请先点击左边单元名称选择您要学习的单元，再点开始学习！"),
            widgets::kMsgIconEmpty);
        return;
    }
    if (unitProgressUnreadable_) {
        // The units read as empty then; saying so would be untrue.
        home::tellUnreadable(sys_, QStringLiteral("章节练习"),
            { records::UnitProgressFile(records::RecordsDir::of(sys_)) },
            QStringLiteral("本部分的题目现在不能开始练习"));
        return;
    }
    const int u = SelectedUnit;
    const auto& row = st.ModuleSettings[static_cast<size_t>(u)];
    const QString progress = row[4];

    if (UnitScope == 0) {
        // The whole-unit practice takes questions 1 to count of the unit, capped at
        // kMaxSetQuestions. Each question's done-before flag is read from the unit's progress
        // string.
        const int count = std::clamp(numberOf(row[2]), 0, stepengine::kMaxSetQuestions);
        if (count == 0) {
            widgets::ask(sys_, QStringLiteral("章节练习"),
                QStringLiteral("\r\n\r\n\r\n您本部分没有题目！"), widgets::kMsgIconEmpty);
            return;
        }
        QString ids;
        for (int i = 1; i <= count; ++i)
            ids += questionIdText(u, i);
        home::prepareExercise(sys_,
            { .studyMode = core::StudyMode::WholeUnit,
                .setNo = u,
                .ids = ids,
                .shippedSlot = true,
                .doneBefore = [&progress](int i) { return plat::mid(progress, i, 1); } });
        home::startLianXi(sys_);
        return;
    }

    const bool learned = UnitScope == 1;
    // Keeps only the questions whose flag in progress matches: "T" for learned, "F" for unlearned.
    const QString ids = unitIdString(u, progress, learned ? u'T' : u'F');
    // An id string that is empty or all spaces means no question has that flag, so the learner is
    // told instead.
    if (plat::trimSpaces(ids).isEmpty()) {
        widgets::ask(sys_, QStringLiteral("章节练习"),
            QStringLiteral("\r\n\r\n\r\n")
                + (learned ? QStringLiteral("您本部分没有已学题！")
                           : QStringLiteral("您本部分没有未学题！")),
            widgets::kMsgIconEmpty);
        return;
    }
    const core::StudyMode mode
        = learned ? core::StudyMode::UnitLearned : core::StudyMode::UnitUnlearned;
    // The set number comes from builtSetNo for the mode, and the unit goes in recordNo. Every
    // question reports the flag that selected it.
    home::prepareExercise(sys_,
        { .studyMode = mode,
            .setNo = home::builtSetNo(mode),
            .recordNo = u,
            .ids = ids,
            .doneBefore
            = [learned](int) { return learned ? QStringLiteral("T") : QStringLiteral("F"); } });
    home::startLianXi(sys_);
}

} // namespace home
