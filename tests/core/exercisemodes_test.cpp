// The checked conversion of the study and panel mode numbers.

#include "core/appstate.h"
#include "core/exercisemodes.h"

#include <gtest/gtest.h>

using core::PanelMode;
using core::StudyMode;

TEST(ExerciseModes, EveryNumberOfTheSystemAndNoOtherNamesAMode)
{
    // The array index is the mode number, so each nullopt entry is a number that must name no
    // study mode.
    const std::optional<StudyMode> study[] = {
        StudyMode::FixedPaper,
        std::nullopt,
        StudyMode::PaperWrongQuestions,
        std::nullopt,
        std::nullopt,
        StudyMode::UnitLearned,
        StudyMode::UnitUnlearned,
        std::nullopt,
        StudyMode::RandomPaper,
        StudyMode::AllFavourites,
        StudyMode::UnreviewedFavourites,
        StudyMode::ReviewedFavourites,
        StudyMode::AllWrongBook,
        StudyMode::UnreviewedWrongBook,
        StudyMode::ReviewedWrongBook,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        StudyMode::WholeUnit,
        std::nullopt,
    };
    for (int code = 0; code < static_cast<int>(std::size(study)); ++code) {
        SCOPED_TRACE(code);
        // Checks both directions: the number must give the expected mode, and the mode must give
        // back the same number.
        EXPECT_EQ(core::studyModeOf(code), study[code]);
        if (study[code]) {
            EXPECT_EQ(core::codeOf(*study[code]), code);
        }
    }
    const std::optional<PanelMode> panel[] = { std::nullopt, PanelMode::Hints, PanelMode::Practice,
        PanelMode::Examination, std::nullopt };
    for (int code = 0; code < static_cast<int>(std::size(panel)); ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(core::panelModeOf(code), panel[code]);
    }
    // These are numbers outside both tables. 258 would read as 2 if only its low byte were used.
    for (int code : { -1, -32768, 32767, 256 + 2 }) {
        EXPECT_EQ(core::studyModeOf(code), std::nullopt) << code;
        EXPECT_EQ(core::panelModeOf(code), std::nullopt) << code;
    }
}

// The shared state keeps the numbers; a number that names no mode reads as none, so that no
// decision takes it for a mode it is not.
TEST(ExerciseModes, TheSharedStateKeepsTheNumbers)
{
    core::AppState st;
    // A fresh state holds panel number 0, which names no mode.
    EXPECT_EQ(st.panelMode(), std::nullopt); // 0 before any exercise
    st.setStudyMode(StudyMode::RandomPaper);
    st.setPanelMode(PanelMode::Examination);
    // 8 and 3 are the indexes of RandomPaper and Examination in the tables above.
    EXPECT_EQ(st.StudyMode, 8);
    EXPECT_EQ(st.PanelMode, 3);
    // 7 is a gap in the study table, so it reads as no mode, and no mode does not count as a
    // paper.
    st.StudyMode = 7;
    EXPECT_EQ(st.studyMode(), std::nullopt);
    EXPECT_FALSE(core::isPaper(st.studyMode()));
    // 0 is FixedPaper, which counts as a paper.
    st.StudyMode = 0;
    EXPECT_TRUE(core::isPaper(st.studyMode()));
}
