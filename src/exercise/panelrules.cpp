/*
 * Computes the question panel's text and placement as free functions of plain values, touching no
 * window. FrmTm::dqYeMian clamps its page with lastNumberPage, sizes that page with numbersOnPage,
 * shows the paging buttons by pagingShown and picks each number's face with numberFace.
 * fillImeMenu keeps the ImeMenu that imeMenu builds. LblIME_Click later opens that menu at
 * imeMenuPlace, using the menu's rows.
 */
#include "exercise/panelrules.h"

#include "core/appstate.h"
#include "core/exercisemodes.h"
#include "core/questionflags.h"
#include "platform/text.h"
#include "records/homefiles.h"

#include <algorithm>

namespace exercise {

QString titleCode(const QString& questionId)
{
    // Example: an id reading 5 gives 105, and "0000105" cut to its last four characters is "0105".
    const double code = plat::val(questionId) + 100;
    return (QStringLiteral("0000") + QString::number(static_cast<qint64>(code))).right(4);
}

std::optional<QString> panelTitle(const TitleInput& in)
{
    // Only the module name's first two characters lead the title.
    const QString L = in.moduleName.left(2);
    const QString q = QString::number(in.question);
    const QString n = QString::number(in.count);
    const QString C = titleCode(in.questionId);
    const QString D = in.doneBefore == QStringLiteral("F") ? QStringLiteral("(未完成)")
                                                           : QStringLiteral("(已完成)");
    // "已 5/30(0105)(未完成)": the set's word, the place in the set, the code, done before.
    auto inSet = [&](const QString& word) {
        return L + word + q + QStringLiteral("/") + n + QStringLiteral("(") + C
            + QStringLiteral(")") + D;
    };
    const std::optional<core::StudyMode> mode = core::studyModeOf(in.studyMode);
    if (!mode)
        return std::nullopt;
    using core::StudyMode;
    switch (*mode) {
    case StudyMode::FixedPaper:
        return L + QStringLiteral(" ") + QString::number(in.setNo + 1) + QStringLiteral("套第") + q
            + QStringLiteral("题(") + C + QStringLiteral(")");
    case StudyMode::PaperWrongQuestions:
        return L + QStringLiteral(" 错") + QString::number(in.recordNo + 1) + QStringLiteral("-")
            + q + QStringLiteral("/") + n + QStringLiteral("(") + C + QStringLiteral(")") + D;
    case StudyMode::UnitLearned:
        return inSet(QStringLiteral(" 已"));
    case StudyMode::UnitUnlearned:
        return inSet(QStringLiteral(" 未"));
    case StudyMode::RandomPaper: // the newest random paper shows 0, as the system numbers it
        return L + QStringLiteral(" 随")
            + QString::number(records::randomPaperIndex(in.recordNo) - 1) + QStringLiteral("-") + q
            + QStringLiteral("(") + C + QStringLiteral(")");
    case StudyMode::AllFavourites:
    case StudyMode::UnreviewedFavourites:
    case StudyMode::ReviewedFavourites:
        return inSet(QStringLiteral(" 藏"));
    case StudyMode::AllWrongBook:
    case StudyMode::UnreviewedWrongBook:
    case StudyMode::ReviewedWrongBook:
        return inSet(QStringLiteral(" 复"));
    case StudyMode::WholeUnit:
        return L + QStringLiteral(" ") + QString::number(in.setNo + 1) + QStringLiteral("单元") + q
            + QStringLiteral("/") + n + QStringLiteral("题") + D;
    }
    return std::nullopt; // unreachable: every mode has its title
}

int lastNumberPage(int questionCount)
{
    // An exact multiple of 40 loses a page: 80 questions give 2 − 1 = 1 (pages 0 and 1), 81 give
    // 2, and 0 gives −1, which is raised to 0 below.
    const int last
        = questionCount / kNumbersPerPage - (questionCount % kNumbersPerPage == 0 ? 1 : 0);
    return std::max(last, 0);
}

int numbersOnPage(int questionCount, int page)
{
    // The questions left after the earlier pages, held to 0..40: 85 questions on page 2 give 85 −
    // 80 = 5, and a page past the end gives 0.
    return std::clamp(questionCount - page * kNumbersPerPage, 0, kNumbersPerPage);
}

bool pagingShown(int questionCount) { return questionCount > kNumbersPerPage; }

QString numberFace(int state)
{
    const core::QuestionFlags flags(static_cast<int16_t>(state));
    // The flag is tested first, so a flagged question shows the flagged face whether or not it was
    // visited.
    if (flags.flagged())
        return QStringLiteral("l01032");
    return flags.visited() ? QStringLiteral("l01031") : QStringLiteral("l01030");
}

QString clockCaption(int minutesLeft)
{
    return QStringLiteral("剩余") + QString::number(minutesLeft) + QStringLiteral("分钟");
}

double clockBarWidth(int minutesLeft, double trackWidth)
{
    // The share of minutes gone scales the track, computed in float precision: with every minute
    // left the bar is 0 wide, and with none left it fills the track.
    return static_cast<float>(trackWidth) * static_cast<float>(core::kExamMinutes - minutesLeft)
        / static_cast<float>(core::kExamMinutes);
}

ImeMenu imeMenu(const std::vector<plat::KeyboardLayout>& installed)
{
    ImeMenu menu;
    for (int k = 1; k <= kImeItems; ++k)
        menu.captions << QStringLiteral("中文") + QString::number(k);
    menu.layouts.assign(kImeItems, std::nullopt);
    menu.visible.assign(kImeItems, true);
    const int n = std::min<int>(static_cast<int>(installed.size()), kMaxLayouts);
    for (int i = 0; i < n; ++i) {
        const plat::KeyboardLayout& layout = installed[static_cast<size_t>(i)];
        if (layout.description.trimmed().isEmpty()) {
            // A layout with a blank description takes the English item if no earlier one did;
            // later blank ones are dropped.
            if (!menu.english)
                menu.english = layout;
            continue;
        }
        // rows starts at 1 and is both the next item's number and the running count, so
        // descriptions fill 中文1 to 中文10 in order while rows keeps counting past ten.
        if (menu.rows <= kImeItems) {
            menu.captions[menu.rows - 1] = layout.description;
            menu.layouts[static_cast<size_t>(menu.rows - 1)] = layout;
        }
        // Three described layouts end with rows 4, so the loop below hides 中文4 to 中文10. With none,
        // rows stays 1 and only 中文1 shows, with its design caption and no layout.
        ++menu.rows;
    }
    // 中文1 always shows; the items past the last layout with a description do not.
    for (int k = 2; k <= kImeItems; ++k)
        if (k >= menu.rows)
            menu.visible[static_cast<size_t>(k - 1)] = false;
    return menu;
}

plat::PopupPlace imeMenuPlace(
    double labelLeft, double labelTop, double containerLeft, double containerTop, int rows)
{
    // With rows 4 the menu's anchor is 1200 twips above the label's top.
    return { .x = containerLeft + labelLeft,
        .y = containerTop + labelTop - rows * kImeMenuRowTwips,
        .rightAligned = true };
}

} // namespace exercise
