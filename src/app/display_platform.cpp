#include "app/display_platform.h"

#include "ui/text/bi.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kNoXWayland{u"Orvane needs an X display: this Wayland session has no XWayland (DISPLAY is not set).",
                         u"Orvane 需要 X 显示：此 Wayland 会话没有 XWayland（未设置 DISPLAY）。"};
constexpr Bi kNoDisplay{u"Orvane needs an X display, and there is none (DISPLAY is not set).",
                        u"Orvane 需要 X 显示，但当前没有（未设置 DISPLAY）。"};

// A platform named on the command line, or by QT_QPA_PLATFORM unless that names Wayland: Wayland desktops often
// set it for every Qt program, and this one needs X11.
bool platformAskedFor(const QProcessEnvironment& environment, const QStringList& arguments)
{
    if (arguments.contains(u"-platform"_s) || arguments.contains(u"--platform"_s))
        return true;
    const QString named = environment.value(u"QT_QPA_PLATFORM"_s);
    return !named.isEmpty() && !named.startsWith(u"wayland"_s);
}

} // namespace

DisplayChoice chooseDisplay(const QProcessEnvironment& environment, const QStringList& arguments)
{
    DisplayChoice choice;
    const bool waylandDisplay = !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty();
    choice.waylandSession = waylandDisplay || environment.value(u"XDG_SESSION_TYPE"_s) == u"wayland"_s;
    if (platformAskedFor(environment, arguments))
        return choice;
    if (environment.value(u"DISPLAY"_s).isEmpty()) {
        choice.error = t(waylandDisplay ? kNoXWayland : kNoDisplay);
        return choice;
    }
    choice.platform = "xcb";
    return choice;
}

} // namespace orvane
