#pragma once

namespace orvane {

// Makes Return and keypad Enter click the focused button, as Space does: push and tool buttons, and the kit's own
// (chips, switches). Qt's buttons take Enter only inside a dialog window of the system's, and the in-window dialogs,
// pop-ups and pages are none. Check boxes and radio buttons leave Enter to the form's default button. Install once,
// after the QApplication exists; installing again changes nothing.
void installEnterClicksButtons();

} // namespace orvane
