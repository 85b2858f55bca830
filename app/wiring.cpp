/*
 * Gives a core::System the pieces it calls into but does not build itself: the owner of the
 * exercise windows, then a table of hand-over functions from the home and examination code, each
 * of which takes the System.
 */
#include "app/wiring.h"

#include "core/system.h"
#include "exam/examflow.h"
#include "flow/exercisewindowsowner.h"
#include "home/frmfengmian.h"
#include "home/homeflow.h"

namespace app {

void wire(core::System& sys)
{
    flow::installExerciseWindows(sys);
    sys.handovers = {
        .endPractice = home::EndLianXi,
        .openHandIn = exam::openHandIn,
        .countdownTick = exam::countdownTick,
        .showLogin = exam::showLogin,
        .showHome = [](core::System& s) { home::returnHome(s); },
        .prepareHome = home::FrmFengmian::prepare,
    };
}

} // namespace app
