#pragma once

#include <chrono>

namespace orvane::test {

// Waits for the events that would carry what a test asserts did not happen, in place of a fixed sleep that a busy
// machine can outlast before the events arrive. Each returns false when its events did not come within timeoutMs.

// Runs the event loop until every event and queued call posted before it has been delivered: a call queued now
// comes after all of them.
[[nodiscard]] bool passQueuedEvents(int timeoutMs = 10000);

// Runs the event loop until every timer of this thread that falls due within `interval` from now has fired: a
// precise timer started now fires after all of them (a little later than `interval`, as a coarse timer may
// come up to 5% late).
[[nodiscard]] bool passTimersDueWithin(std::chrono::milliseconds interval, int timeoutMs = 10000);

// Counts the spawned tasks that run when it is made (or takes that count); ended() runs the event loop until no
// more run, so that the tasks spawned since have ended with all they would have done (a write, a request, a
// message).
class SpawnedSince {
public:
    SpawnedSince();
    explicit SpawnedSince(int running) : m_running(running) {}
    [[nodiscard]] bool ended(int timeoutMs = 10000) const;

private:
    int m_running;
};

} // namespace orvane::test
