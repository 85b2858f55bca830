#pragma once

// The state of one question of an exercise, as the shared state keeps it in QuestionState: a
// sum of flags, 1 visited, 2 flagged, 4 done. The panel, the step engine, the examination, the
// launch and the learner records all read and change it through this type, so the meaning of
// each bit is written once.

#include <cstdint>

namespace core {

class QuestionFlags {
public:
    enum Flag : int16_t { Visited = 1, Flagged = 2, Done = 4 };

    constexpr QuestionFlags() = default;
    constexpr explicit QuestionFlags(int16_t sum)
        : sum_(sum)
    {
    }
    // How a question enters a new exercise: neither visited nor flagged, done when the learner
    // records say it was done before.
    static constexpr QuestionFlags atStart(bool doneBefore)
    {
        return QuestionFlags(static_cast<int16_t>(doneBefore ? Done : 0));
    }

    constexpr int16_t sum() const { return sum_; }
    constexpr bool visited() const { return (sum_ & Visited) != 0; }
    constexpr bool flagged() const { return (sum_ & Flagged) != 0; }
    // Done is the highest flag, so a question is done at 4 or more.
    constexpr bool done() const { return sum_ >= Done; }
    constexpr bool has(Flag f) const { return f == Done ? done() : (sum_ & f) != 0; }

    // A flag is added only when absent and removed only when present: the sum never counts a
    // flag twice nor takes away one it does not hold.
    constexpr QuestionFlags with(Flag f) const
    {
        return has(f) ? *this : QuestionFlags(static_cast<int16_t>(sum_ + f));
    }
    constexpr QuestionFlags without(Flag f) const
    {
        return has(f) ? QuestionFlags(static_cast<int16_t>(sum_ - f)) : *this;
    }

    friend constexpr bool operator==(QuestionFlags, QuestionFlags) = default;

private:
    int16_t sum_ = 0;
};

} // namespace core
