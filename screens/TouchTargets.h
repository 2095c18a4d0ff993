#pragma once
// Touch targets on physically small screens. Layouts are drawn in fractions of the screen, so a
// button's physical size falls with the screen's: the buttons of a layout drawn for a 7-inch tablet
// (600 dp tall) come out under the 48 dp a small finger needs on a phone (360 to 430 dp tall).
// FitTouchTarget grows such a button about its centre, keeping its picture's proportions, until
// its hit rectangle is kLeastTouchDp a side; it moves a button whose hit rectangle the wrist strip
// cuts below that size up, and a grown button back inside the screen. A button already large
// enough where it stands is left as laid out, so tablets look as drawn. Gaps between neighbours
// stay the layout's business: scenes leave room for their buttons' growth on a 360 dp screen.
#include "engine/core/Engine.h"

namespace letterlanes {

// Density-independent pixels: 1 dp is one pixel at 160 dots per inch.
constexpr float kLeastTouchDp = 48;

// Returns whether the button was grown or moved.
bool FitTouchTarget(ll::GameObject& button);

}  // namespace letterlanes
