#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class SqliteService;

// The user's idle preferences as the aggregator applies them. The defaults are detection on, idle after
// 10 minutes without input, and no exempt applications.
struct IdlePolicy {
    bool enabled = true;
    int thresholdSeconds = 600;
    QStringList exemptApps; // an application whose key, name or title contains an entry never counts as idle

    bool exempts(const QString& appKey, const std::optional<QString>& appName, const QString& title) const;

    // The preferences "idle_detection_enabled", "idle_threshold_minutes" and "idle_exempt_apps"; a threshold
    // that is not positive falls back to 10 minutes. Reads the store: run it inside a database job.
    static IdlePolicy fromSettings(SqliteService& store);
    // The same from the stored values.
    static IdlePolicy fromValues(bool enabled, int thresholdMinutes, QStringList exemptApps);
};

} // namespace orvane
