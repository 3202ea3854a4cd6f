#pragma once

class QWidget;

namespace orvane {

// What the kit keeps a widget disabled for, beside its page's own say.
enum class HeldFor { Overlay = 1, Work = 2 };

// Keeps a widget disabled while one of the kit's reasons holds it, and gives it back once none does. What its page
// says meanwhile stays the page's: a widget the page disables (nothing possible to do) stays disabled when the last
// reason lets go, and one the page enables, or whose disabled parent comes back, waits for it.
void holdDisabled(QWidget& widget, HeldFor reason, bool hold);
bool isHeldDisabled(const QWidget& widget, HeldFor reason);

} // namespace orvane
