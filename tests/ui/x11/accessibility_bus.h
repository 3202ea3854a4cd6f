#pragma once

class QAccessibleInterface;
class QObject;

namespace orvane::test {

// Lets the current test run as on a desktop with a screen reader connected, where Qt builds a widget's accessible
// node as soon as the widget is made or changed, not only when asked. In the test's process it runs the test again
// in a process of its own, on the X display, under scripts/with-a11y-bus, expects that run to pass and returns false:
// the test stops there. In that process it waits until Qt describes the program on the bus and returns true.
//
//     if (!test::runsOnAccessibilityBus())
//         return;
bool runsOnAccessibilityBus();

// The node of `target` as a screen reader finds it: down from the application's node. Null where that walk does
// not reach it.
QAccessibleInterface* nodeFromTheApplication(const QObject* target);

} // namespace orvane::test
