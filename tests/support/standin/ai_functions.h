#pragma once

namespace orvane::test {

class StandinServer;

// The hosted AI functions as the stand-in plays them, deterministic so that tests can rely on the answers:
// "ai-proxy" answers "categorize_apps" and "goal_advisor" requests from the prompt itself (keys that contain
// "malformed", "object", "unknown" or "skip" get a broken answer, an object, a made-up category or no answer),
// "ai-enrich" marks the caller's unenriched blocks of the day enriched, "generate-reports" writes a daily
// report for the caller. Every one refuses an anonymous caller. Tests replace a handler with registerFunction.
void registerAiFunctions(StandinServer& server);

} // namespace orvane::test
