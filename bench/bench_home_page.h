#pragma once

#include "store/database_worker.h"
#include "support/fake_platform.h"
#include "tracking/usage_aggregator.h"
#include "ui/pages/home/home_page.h"

#include <optional>

namespace orvane::bench {

// The wide home page over a worker, shown at 1280 × 800, with a tracker fed by fake desktop sources.
struct BenchHomePage {
    BenchHomePage(DatabaseWorker& worker, const Clock& clock, ChangeBus& bus)
        : aggregator(foreground, idle, clock, worker.dataGeneration(), QStringLiteral("bench"), QStringLiteral("bench"),
                     [](const QString&) { return std::optional<QString>(); }),
          page({worker, clock, bus, aggregator, paused, {}, {}, {}, {}, {}})
    {
        page.resize(1280, 800);
        page.show();
    }

    test::FakeForegroundSource foreground;
    test::FakeIdleSource idle;
    UsageAggregator aggregator;
    bool paused = false;
    HomePage page;
};

} // namespace orvane::bench
