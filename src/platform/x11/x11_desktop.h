#pragma once

#include "platform/x11/application_name_resolver.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_foreground_source.h"
#include "platform/x11/x11_idle_source.h"

namespace orvane {

// The X11 sources wired together on the default display: one connection and one application-name cache for the
// whole process, shared by everyone who samples the foreground window.
class X11Desktop final {
public:
    X11Desktop();

    ForegroundSource& foreground() { return m_foreground; }
    IdleSource& idle() { return m_idle; }

private:
    X11Connection m_connection;
    ApplicationNameResolver m_names;
    X11ForegroundSource m_foreground;
    X11IdleSource m_idle;
};

} // namespace orvane
