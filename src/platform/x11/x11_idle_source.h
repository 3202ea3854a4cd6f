#pragma once

#include "platform/failure_log.h"
#include "platform/idle_source.h"

namespace orvane {

class X11Connection;

// Seconds since the last keyboard or mouse input, from the server's MIT-SCREEN-SAVER extension.
class X11IdleSource final : public IdleSource {
public:
    explicit X11IdleSource(const X11Connection& x11);

    std::optional<int> idleSeconds() override;

private:
    const X11Connection& m_x11;
    FailureLog m_failures;
};

} // namespace orvane
