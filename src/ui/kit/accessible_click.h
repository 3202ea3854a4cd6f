#pragma once

namespace orvane {

// Makes a button's accessible actions do exactly what a click does. Qt's own interface toggles a checkable
// button without a click (the rail then marks a destination without opening it) and presses others through
// a delayed animated click; with this installed, "Press" and "Toggle" call click(), so every handler that
// listens to clicked() runs, at once. Buttons that open a menu keep Qt's interface. Drop-downs get actions that
// choose each item (accessible_choice.h); scroll areas answer a screen reader that asks for a child that has just
// gone (accessible_scroll_area.h); sliders and labels, as those, are off screen while scrolled out of view
// (accessible_slider.h, accessible_label.h). Install once, after the QApplication exists; installing again changes
// nothing.
void installClickingButtonAccessibility();

} // namespace orvane
