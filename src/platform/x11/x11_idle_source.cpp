#include "platform/x11/x11_idle_source.h"

#include "platform/x11/x11_connection.h"

#include <xcb/screensaver.h>

using namespace Qt::StringLiterals;

namespace orvane {

X11IdleSource::X11IdleSource(const X11Connection& x11)
    : m_x11(x11)
    , m_failures(u"IdleDetector: Failed to get idle seconds"_s)
{
}

std::optional<int> X11IdleSource::idleSeconds()
{
    if (!m_x11.isOpen()) {
        m_failures.failed(m_x11.error());
        return std::nullopt;
    }
    xcb_connection_t* c = m_x11.connection();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        m_failures.failed(u"the X server has no MIT-SCREEN-SAVER extension"_s);
        return std::nullopt;
    }
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_screensaver_query_info_reply_t> info(
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, m_x11.root()), &error));
    if (!info) {
        m_failures.failed(error ? u"X error %1"_s.arg(error->error_code) : m_x11.error());
        std::free(error);
        return std::nullopt;
    }
    m_failures.succeeded();
    return static_cast<int>(info->ms_since_user_input / 1000);
}

} // namespace orvane
