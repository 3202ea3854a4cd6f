#pragma once

#include <algorithm>
#include <chrono>

namespace orvane {

// The one schedule by which failed work is tried again (a call to a remote service, a write the store refused): the
// first wait, doubled at each further attempt (from 0), never longer than the cap. Whatever made the attempt fail (no
// answer, a server failure, a refusal, a lock), the next one comes later.
constexpr std::chrono::milliseconds retryBackoff(int attempt, std::chrono::milliseconds first,
                                                 std::chrono::milliseconds cap)
{
    std::chrono::milliseconds wait = first;
    for (int i = 0; i < attempt && wait < cap; ++i)
        wait *= 2;
    return std::min(wait, cap);
}

} // namespace orvane
