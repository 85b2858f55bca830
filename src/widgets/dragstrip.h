#pragma once

// The drag strip along the top of a borderless skinned box (the about box, the message box, the
// input-method option, the updater): the title is written on it, and the box moves by the strip
// wherever on it the left button is pressed, on the title text too.

#include "platform/controls.h"

namespace widgets {

// Makes `strip` the drag strip of its window: transparent, above what lies under it, its
// left-button press the window's caption drag.
void makeDragStrip(plat::Label& strip);

} // namespace widgets
