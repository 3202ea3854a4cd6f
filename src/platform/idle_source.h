#pragma once

#include <optional>

namespace orvane {

// Seconds since the user's last keyboard or mouse input. Empty when the query failed: the caller keeps its
// previous idle state rather than treating a failure as activity.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    virtual std::optional<int> idleSeconds() = 0;
};

} // namespace orvane
