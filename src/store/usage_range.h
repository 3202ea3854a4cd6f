#pragma once

#include "store/task_period.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// A window of usage events by start time: [start, end) in milliseconds, on the given devices (all when empty),
// of one usage type when given. Callers tile days and weeks as [local midnight, next local midnight).
struct UsageRange {
    qint64 start = 0;
    qint64 end = 0;
    QStringList deviceIds;
    std::optional<QString> type;
};

// Events that overlap any of the periods count whole, once; on the given devices and type as above.
struct TaskPeriodFilter {
    QList<TaskPeriod> periods;
    QStringList deviceIds;
    std::optional<QString> type;
};

// Optional bounds [start, end) and device of the application and website catalogue.
struct CatalogueRange {
    std::optional<qint64> start;
    std::optional<qint64> end;
    std::optional<QString> deviceId;
};

} // namespace orvane
