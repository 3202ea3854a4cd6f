#pragma once

class QWidget;

namespace orvane {

// Keeps a control (a button, a field) from acting again while the work it started runs, and the keys where the user
// left them. A control that has the keys stays enabled and drops the clicks, keys and typing meant for it but Tab,
// so that the keys stay on it rather than passing to the next control of its form, which a screen reader would
// announce; any other is disabled (and shows so). Its page keeps setEnabled for whether it could act at all (text
// to send, a file chosen), said in any order: a control it enables meanwhile waits for the work, and one it
// disables stays so after.
//
//     setWorking(*save, true);
//     co_await write();
//     setWorking(*save, false);
void setWorking(QWidget& control, bool working);
bool isWorking(const QWidget& control);

} // namespace orvane
