#pragma once

#include "platform/failure_log.h"
#include "platform/idle_source.h"

namespace orvane {

// Seconds since the last keyboard or mouse input of this session, from GetLastInputInfo.
class Win32IdleSource final : public IdleSource {
public:
    Win32IdleSource();

    std::optional<int> idleSeconds() override;

private:
    FailureLog m_failures;
};

} // namespace orvane
