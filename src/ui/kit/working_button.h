#pragma once

class QAbstractButton;

namespace orvane {

// Keeps a button from acting again while the work it started runs. A button without the keys is disabled (and shows
// so); one that has them stays enabled and drops the clicks and keys meant for it, so that the keys stay on it
// rather than passing to the next control of its form, which a screen reader would announce.
//
//     setWorking(*save, true);
//     co_await write();
//     setWorking(*save, false);
void setWorking(QAbstractButton& button, bool working);
bool isWorking(const QAbstractButton& button);

} // namespace orvane
