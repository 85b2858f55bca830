#include "widgets/dragstrip.h"

#include "platform/form.h"
#include "platform/keys.h"

namespace widgets {

void makeDragStrip(plat::Label& strip)
{
    strip.setBackStyle(0);
    // The title label lies within the strip: under it, a press on the text drags as well.
    strip.zOrder(0);
    strip.MouseDown = [&strip](int button, int, double, double) {
        if (button == plat::button::Left)
            strip.form().startSystemMove();
    };
}

} // namespace widgets
