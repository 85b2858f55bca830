#pragma once

// The frame of the skinned boxes that show the program's logo and close button (the about box
// and the message box): borderless and top-most, the program's icon and title, the box's skin
// picture at its design size, the logo at the top left, the title written on the drag strip along
// the top and the close button in the top right corner. Each box adds its own content.

#include "platform/controls.h"
#include "platform/form.h"
#include "widgets/mirtbutton.h"

#include <QPointF>
#include <QSizeF>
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

// The room a text of a box is given beyond its design size so that it shows whole: none when
// it fits, else more height while the box can grow inside the screen's work area, then more
// width as well. `text` is the label that shows it, at its design size; `box` is the box at
// its design size. In twips. A text that would not fit even a box as large as the work area
// gets that much room and is cut.
QSizeF roomForText(const core::System& sys, plat::Form& box, const plat::Label& text);

// Grows a box set up by setUpBoxFrame by `by` twips: the window, its skin picture (the row and
// the column through `at`, a point inside the box in twips, repeated, so the skin's edges stay
// whole), the drag strip and the close button, which keeps its corner. The box moves its own
// controls that lie below or right of `at`.
void growBox(plat::Form& box, const BoxFrame& frame, QSizeF by, QPointF at);

} // namespace widgets
