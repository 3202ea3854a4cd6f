#pragma once

#include "core/records/device_overview.h"
#include "store/usage_day_totals.h"
#include "store/usage_range.h"
#include "store/where_clause.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <SQLiteCpp/Database.h>

namespace orvane {

// Read-only totals and breakdowns over usage_events, computed by the database. Range totals leave out idle
// events, soft-deleted rows and the system applications; rows are maps keyed by the column names given below.
class UsageQueryDao final {
public:
    explicit UsageQueryDao(SQLite::Database& db);

    // app_name, type, total: the ten applications with the most seconds.
    QList<QVariantMap> getBreakdownByApp(const UsageRange& range);
    // type, total (range.type is not applied).
    QList<QVariantMap> getBreakdownByType(const UsageRange& range);
    qint64 getTotalDuration(const UsageRange& range); // range.type is not applied
    // getTotalDuration of each bucket [boundaries[i], boundaries[i + 1]).
    QList<qint64> getTotalsByBuckets(const UsageRange& range, const QList<qint64>& boundaries);
    // start_time, duration_seconds, one row per event; the caller sums them per day.
    QList<QVariantMap> getDailyTrend(const UsageRange& range);
    // Only idle events; no system-application filter (range.type is not applied).
    qint64 getIdleTotalDuration(const UsageRange& range);
    // category (the usage type), app_name, total; by type, then total descending.
    QList<QVariantMap> getSoftwareHierarchy(qint64 start, qint64 end);
    QList<QVariantMap> getSoftwareHierarchy(const UsageRange& range); // on range.deviceIds; range.type not applied

    // Events overlapping a task's periods, counted whole and once; no system-application filter.
    QList<QVariantMap> getBreakdownByAppForTaskPeriods(const TaskPeriodFilter& filter); // app_name, type, total
    QList<QVariantMap> getBreakdownByTypeForTaskPeriods(const TaskPeriodFilter& filter); // type, total
    qint64 getTotalDurationForTaskPeriods(const TaskPeriodFilter& filter);
    // Per task with closed sessions starting in [start, end): getBreakdownByAppForTaskPeriods over those sessions
    // on the given devices, rows in the same order; tasks without such usage are left out. One pass over the
    // events of all tasks' sessions.
    QHash<QString, QList<QVariantMap>> getBreakdownByAppPerTask(qint64 start, qint64 end, const QStringList& deviceIds);

    // Catalogue over all time or [start, end); no system-application filter.
    QList<QVariantMap> getAllAppsWithDuration(const CatalogueRange& range = {}); // key, app_name, duration
    QList<QVariantMap> getAllAppsWithDurationAndType(const CatalogueRange& range = {}); // + type
    QList<QVariantMap> getAllSitesWithDuration(const CatalogueRange& range = {}); // host, duration
    QList<QVariantMap> getAllSitesWithDurationAndType(const CatalogueRange& range = {}); // host, duration, type

    // Up to 100 distinct key, app_name, title, category of events still typed "default" (NULL as "").
    QList<QVariantMap> getUncategorizedApps();
    // One entry per device of the live events, most recently active first; a "device:" alias names it.
    QList<DeviceOverview> getDeviceOverviews();
    // The same from a walk over every event; the answer the faster reading above must give.
    QList<DeviceOverview> getDeviceOverviewsByScan();

private:
    // Devices, type, no idle, no system applications: conditions on the columns that the day totals keep.
    WhereClause usageFilter(const UsageRange& range, bool withType) const;
    std::optional<WhereClause> periodFilter(const TaskPeriodFilter& filter, bool withType) const;
    qint64 longestEventMs() const;
    std::optional<QList<QVariantMap>> deviceRowsFromIndexes();
    std::optional<QHash<qint64, std::optional<qint64>>> earlierSessionEnds(qint64 start, qint64 end);
    std::optional<QHash<QString, QList<QVariantMap>>> breakdownPerTaskInOnePass(qint64 start, qint64 end,
                                                                                const QStringList& deviceIds);
    QList<QVariantMap> catalogue(const QString& category, const CatalogueRange& range, bool withType);
    qint64 sum(const WhereClause& where);
    qint64 sum(const RowSource& rows);
    QList<QVariantMap> grouped(const QString& columns, const RowSource& rows, const QString& grouping);

    SQLite::Database& m_db;
    UsageDayTotals m_dayTotals;
    bool m_summaries; // the file keeps usage_day_longest and usage_device_names
};

} // namespace orvane
