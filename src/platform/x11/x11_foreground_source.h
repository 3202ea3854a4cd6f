#pragma once

#include "platform/failure_log.h"
#include "platform/foreground_source.h"
#include "platform/x11/application_name_resolver.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_text_decoder.h"

namespace orvane {

// The active window of an EWMH window manager: its title, the process behind it (from _NET_WM_PID, else the
// server's X-Resource extension), that process's executable and the application's name.
class X11ForegroundSource final : public ForegroundSource {
public:
    X11ForegroundSource(const X11Connection& x11, ApplicationNameResolver& names);

    std::optional<ForegroundInfo> sample() override;

private:
    xcb_window_t activeWindow() const;
    std::optional<qint64> clientPid(xcb_window_t window, const XcbReply<xcb_get_property_reply_t>& pidHint) const;

    const X11Connection& m_x11;
    ApplicationNameResolver& m_names;
    X11TextDecoder m_decoder;
    FailureLog m_unavailable;
};

} // namespace orvane
