/*
 * Converts the numbers the state and files keep for the study and panel modes into their types,
 * and gives nothing for a number that names no mode.
 */
#include "core/exercisemodes.h"

namespace core {

std::optional<StudyMode> studyModeOf(int code)
{
    switch (code) {
    case codeOf(StudyMode::FixedPaper):
    case codeOf(StudyMode::PaperWrongQuestions):
    case codeOf(StudyMode::UnitLearned):
    case codeOf(StudyMode::UnitUnlearned):
    case codeOf(StudyMode::RandomPaper):
    case codeOf(StudyMode::AllFavourites):
    case codeOf(StudyMode::UnreviewedFavourites):
    case codeOf(StudyMode::ReviewedFavourites):
    case codeOf(StudyMode::AllWrongBook):
    case codeOf(StudyMode::UnreviewedWrongBook):
    case codeOf(StudyMode::ReviewedWrongBook):
    case codeOf(StudyMode::WholeUnit):
        // Only listed codes reach this cast, so it never yields an unnamed value; 1, 3 or 7 fall
        // to nothing.
        return static_cast<StudyMode>(code);
    default:
        return std::nullopt;
    }
}

std::optional<PanelMode> panelModeOf(int code)
{
    switch (code) {
    case codeOf(PanelMode::Hints):
    case codeOf(PanelMode::Practice):
    case codeOf(PanelMode::Examination):
        // Likewise only 1, 2 or 3 become a mode; 0 gives nothing.
        return static_cast<PanelMode>(code);
    default:
        return std::nullopt;
    }
}

} // namespace core
