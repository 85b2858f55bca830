#pragma once

// The examination's entry points: the login a paper starts with, the hand-in confirmation and
// the countdown's minute tick. The home window and the question panel reach them through the
// System's hand-overs (core/handovers.h).

namespace core {
class System;
}

namespace exam {

void showLogin(core::System& sys);
void openHandIn(core::System& sys);
void countdownTick(core::System& sys);

} // namespace exam
