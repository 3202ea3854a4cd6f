#pragma once

namespace orvane {

// Makes a screen reader hear where the keys are once a menu or other popup closes: Qt gives them back to the control
// that held them before, but where it never took them away (a menu takes none), it tells a reader nothing, who is
// left on the closed menu, silent. Install once, after the QApplication exists; installing again changes nothing.
void installFocusAfterPopupsIsTold();

} // namespace orvane
