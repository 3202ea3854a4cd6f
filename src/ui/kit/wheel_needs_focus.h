#pragma once

namespace orvane {

// Makes a control that takes the wheel (a slider, a drop-down, a spin box) inside a scroll area take it only while
// it has the focus: else the wheel scrolls the area, so a page scrolled with the wheel past such a control does not
// change its value on the way. The wheel gives none of them the focus; scroll bars keep it. Install once, after the QApplication exists; installing
// again changes nothing.
void installWheelNeedsFocus();

} // namespace orvane
