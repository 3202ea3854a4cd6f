#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orvane {

class UsageAggregator;

// Renders the home page, wide and narrow, on an empty day and on a heavy one (about 1,000 events on three
// devices, tasks with sessions, a running task, goals) in the active language and theme into folder, names
// ending in tag, each written by save. The aggregator stands behind the tracking toggle, which is not pressed.
using ScreenshotSaver = std::function<bool(QWidget& widget, const QString& path)>;
bool renderHomePages(const QString& folder, const QString& tag, UsageAggregator& aggregator,
                     const ScreenshotSaver& save);

} // namespace orvane
