#pragma once

#include "core/records/ai_report.h"
#include "core/records/app_notification.h"
#include "core/records/goal_record.h"
#include "core/records/usage_event.h"

#include <QList>

namespace orvane {

class SqliteService;

// The screenshot tool's writes of what the app only receives (tracking's events, the goal evaluation's records,
// synced AI reports, the notifier's notifications), as named jobs: worker.wait(seed::UsageEvents{events}).
// Everything else is seeded through the app's own commands.
namespace seed {

struct UsageEvents {
    QList<UsageEvent> events;
    void operator()(SqliteService& store) const;
};

struct GoalRecords {
    QList<GoalRecord> records;
    void operator()(SqliteService& store) const;
};

// AI reports as sync brings them.
struct Reports {
    QList<AiReport> reports;
    void operator()(SqliteService& store) const;
};

struct Notifications {
    QList<AppNotification> notifications;
    void operator()(SqliteService& store) const;
};

} // namespace seed
} // namespace orvane
