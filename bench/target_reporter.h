#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::bench {

// Prints each benchmark's mean (in its own unit, milliseconds in these benchmarks) against its target: `targetFor`
// gives the target of a benchmark by name, or nothing for a figure shown for reference only.
class TargetReporter final : public benchmark::ConsoleReporter {
public:
    using TargetFor = std::function<std::optional<double>(const std::string& name)>;

    explicit TargetReporter(TargetFor targetFor) : m_targetFor(std::move(targetFor)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const double ms = run.GetAdjustedRealTime();
            if (const std::optional<double> target = m_targetFor(name)) {
                std::printf("%s: %.2f ms per run (target at most %.0f ms): %s\n", name.c_str(), ms, *target,
                            ms <= *target ? "met" : "MISSED");
            } else {
                std::printf("%s: %.2f ms per run (for reference)\n", name.c_str(), ms);
            }
        }
    }

private:
    TargetFor m_targetFor;
};

} // namespace orvane::bench
