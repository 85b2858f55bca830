// The question states: what each sum of the flags 1 visited, 2 flagged, 4 done means, and the
// rule that adds a flag only when absent and removes it only when present.

#include "core/appstate.h"
#include "core/questionflags.h"

#include <gtest/gtest.h>

namespace {

using core::QuestionFlags;

TEST(QuestionFlags, EachStateAndWhatTheFlagCommandsMakeOfIt)
{
    struct Case {
        int state;
        bool visited, flagged, done;
        int afterFlag, afterUnflag, afterVisit, afterDone;
    };
    const Case cases[] = {
        { 0, false, false, false, 2, 0, 1, 4 },
        { 1, true, false, false, 3, 1, 1, 5 },
        { 2, false, true, false, 2, 0, 3, 6 },
        { 3, true, true, false, 3, 1, 3, 7 },
        { 4, false, false, true, 6, 4, 5, 4 },
        { 5, true, false, true, 7, 5, 5, 5 },
        { 6, false, true, true, 6, 4, 7, 6 },
        { 7, true, true, true, 7, 5, 7, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const QuestionFlags s(static_cast<int16_t>(c.state));
        EXPECT_EQ(s.visited(), c.visited);
        EXPECT_EQ(s.flagged(), c.flagged);
        EXPECT_EQ(s.done(), c.done);
        EXPECT_EQ(s.with(QuestionFlags::Flagged).sum(), c.afterFlag);
        EXPECT_EQ(s.without(QuestionFlags::Flagged).sum(), c.afterUnflag);
        EXPECT_EQ(s.with(QuestionFlags::Visited).sum(), c.afterVisit);
        EXPECT_EQ(s.with(QuestionFlags::Done).sum(), c.afterDone);
    }
}

TEST(QuestionFlags, ANewExerciseStartsFromTheRecordsAndTheStateChangesInPlace)
{
    EXPECT_EQ(QuestionFlags::atStart(false).sum(), 0);
    EXPECT_EQ(QuestionFlags::atStart(true).sum(), 4);

    core::AppState st;
    st.QuestionState(3) = 6; // done and flagged
    st.addQuestionFlag(3, QuestionFlags::Visited);
    st.addQuestionFlag(3, QuestionFlags::Done); // never added twice
    EXPECT_EQ(st.QuestionState(3), 7);
    st.removeQuestionFlag(3, QuestionFlags::Flagged);
    st.removeQuestionFlag(3, QuestionFlags::Flagged); // never taken when absent
    EXPECT_EQ(st.QuestionState(3), 5);
    EXPECT_TRUE(st.questionFlags(3).done());

    // A question outside the table has no state to change.
    st.addQuestionFlag(501, QuestionFlags::Done);
    EXPECT_EQ(st.QuestionState(501), 0);
}

} // namespace
