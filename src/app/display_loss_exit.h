#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Qt ends the process with exit(1) from inside the event loop once the X connection breaks ("The X11 connection
// broke…", from the xcb plugin or from its Xlib I/O error handler). exit() runs the static destructors while the
// database worker and the log writer still run their jobs, which then use what was destroyed, and a clean exit
// under way never finishes. Once installed, that message instead runs the finishing step on the interface thread
// and ends the process at once (std::_Exit) with the status the step returns, running no destructor. The step
// must not enter the event loop: without a display it would only meet the broken connection again. The message
// on another thread parks that thread; the interface thread meets the broken connection itself.
class DisplayLossExit final {
public:
    // The finishing step: the essentials of the clean exit, and the exit status.
    using Finish = std::function<int()>;

    static void install(); // once, before the application object
    static void setFinish(Finish finish); // replaces the step before; with none the status is 1
    static bool isLossMessage(const QString& message);
};

} // namespace orvane
