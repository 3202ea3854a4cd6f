#pragma once

#include <QString>

namespace orvane {

class UsageAggregator;

// Renders the home page, wide and narrow, on an empty day and on a heavy one (about 1,000 events on three
// devices, tasks with sessions, a running task, goals) in the active language and theme into folder, names
// ending in tag. The aggregator stands behind the tracking toggle, which is not pressed.
bool renderHomePages(const QString& folder, const QString& tag, UsageAggregator& aggregator);

} // namespace orvane
