#pragma once

// The frame of the skinned boxes that show the program's logo and close button (the about box
// and the message box): borderless and top-most, the program's icon and title, the box's skin
// picture at its design size, the logo at the top left, the title written on the drag strip along
// the top and the close button in the top right corner. Each box adds its own content.

#include "platform/controls.h"
#include "platform/form.h"
#include "widgets/mirtbutton.h"

#include <QString>

namespace core {
class System;
}

namespace widgets {

// What differs between the boxes, in design twips.
struct BoxSkin {
    double width = 0, height = 0; // the box
    QString picture; // the box's skin picture
    double stripWidth = 0; // the drag strip, from the left edge
};

// The controls of the frame, which each box owns.
struct BoxFrame {
    plat::Image& logo;
    plat::Label& title;
    plat::Label& strip;
    mirtButton& close;
};

// Sets the frame up at load, scaled by ScaleX and ScaleY. A skin picture that does not load
// leaves its element empty and is written to the run log; the box works all the same.
void setUpBoxFrame(core::System& sys, plat::Form& box, const BoxSkin& skin, const BoxFrame& frame);

} // namespace widgets
