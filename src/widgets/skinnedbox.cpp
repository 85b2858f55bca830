#include "widgets/skinnedbox.h"

#include "core/system.h"
#include "widgets/dragstrip.h"

namespace widgets {

void setUpBoxFrame(core::System& sys, plat::Form& box, const BoxSkin& skin, const BoxFrame& frame)
{
    const core::AppState& st = sys.state;
    const double sx = st.ScaleX, sy = st.ScaleY;
    box.setBorderless(true);
    sys.logSkinFailure(box.setIcon(sys.skinFile(QStringLiteral("l62011"))));
    box.setCaption(st.AppTitle);
    box.move(box.left(), box.top(), skin.width * sx, skin.height * sy);
    sys.logSkinFailure(box.setPicture(sys.skinFile(skin.picture)));
    box.setTopMost(true);
    frame.logo.move(120 * sx, 90 * sy);
    sys.logSkinFailure(frame.logo.setPicture(sys.skinFile(QStringLiteral("l20067"))));
    frame.title.move(600 * sx, 180 * sy);
    frame.title.setFont({ QStringLiteral("宋体"), 10 * sx });
    frame.strip.move(0, 0, skin.stripWidth * sx, 540 * sy);
    makeDragStrip(frame.strip);
    frame.close.move(box.width() - 420 * sx, 90 * sy, 330 * sx, 330 * sy);
    sys.logSkinFailure(frame.close.setPicture(sys.skinFile(QStringLiteral("l20003"))));
}

} // namespace widgets
