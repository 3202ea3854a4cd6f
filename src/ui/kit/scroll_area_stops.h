#pragma once

namespace orvane {

// Makes Tab treat scroll areas as the pages mean them, in every window:
// - a scroll area whose content holds controls that Tab reaches is no stop of its own (a screen reader would meet an
//   unnamed frame before them): the keys go to its controls, and those that it leaves scroll it; an area of text or
//   pictures alone stays a stop, so that the keys scroll it (name it for what it shows);
// - a control that Tab or Shift+Tab reaches from outside an area is scrolled into its view, as Qt does only when
//   the focus moves within the area.
// Install once, after the QApplication exists; installing again changes nothing.
void installScrollAreaStops();

} // namespace orvane
