#pragma once

namespace orvane {

// Draws a ring in the theme's focus colour around the control that has the keys, in every window: one look of the
// focus for every control, whether the style sheet or its own painting draws it (buttons, chips, rows, cards,
// lists). A field one types into shows its caret and its own focused border instead or, drawn without a frame
// (setFrame(false)), the ring round the box that holds it; a pop-up's list shows its current entry. The ring stays
// out of the accessibility tree and lets the mouse through. Install once, after the QApplication exists; installing
// again changes nothing.
void installFocusRing();

} // namespace orvane
