#include "platform/x11/x11_desktop.h"

namespace orvane {

X11Desktop::X11Desktop()
    : m_names(ApplicationNameResolver::xdgApplicationDirs())
    , m_foreground(m_connection, m_names)
    , m_idle(m_connection)
{
}

} // namespace orvane
