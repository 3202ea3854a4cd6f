#pragma once

#include "core/records/device_overview.h"
#include "store/usage_range.h"
#include "ui/pages/insights/insights_records.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariantMap>

namespace orvane {

class SqliteService;

// Computes the insights of one selection from the store, as seen at now: the day statistics or the week, month
// or year statistics with their trend. Reads only, all inside the job that runs it; every store failure escapes
// as the store's exception.
//
//     auto job = [selection, now, devices](SqliteService& store) {
//         InsightsLoader loader(store, now, devices);
//         return loader.load(selection);
//     };
class InsightsLoader final {
public:
    // devices: the device list read by an earlier load, if any (reading it walks every event).
    InsightsLoader(SqliteService& store, QDateTime now, std::optional<QList<DeviceOverview>> devices = {});

    // The category colours (the app's category colour state); a category without one takes its palette colour.
    void setCategoryColors(QHash<QString, QColor> colors) { m_colors = std::move(colors); }

    InsightsData load(const InsightsSelection& selection);
    // The device list as given or read by the loads so far, to be handed to the next loader.
    const std::optional<QList<DeviceOverview>>& knownDevices() const { return m_devices; }

    ActivityData fetchDay(const InsightsSelection& selection, const DateTimeRange& range);
    PeriodStatsData fetchPeriod(const InsightsSelection& selection, const DateTimeRange& range);

    // Rows (category, the name column, total, and with useParentId a parentId) grouped into breakdown groups
    // in the order their keys first appear; with useParentId a row's parent id is its group's key.
    static QList<CategoryBreakdown> buildBreakdown(const QList<QVariantMap>& rows, const QString& nameKey,
                                                   const QHash<QString, QColor>& colors, bool useParentId = false);

    // The trend bars of a range from intervals (start in milliseconds, seconds long): hour bars split each
    // interval at the local hours of the range's day (pieces outside that day are dropped); day and month bars
    // add each interval whole to the local day or month of its start.
    struct Interval {
        qint64 startMs = 0;
        qint64 seconds = 0;
    };
    static QList<DailyBarData> hourBars(const DateTimeRange& range, const QList<Interval>& intervals);
    static QList<DailyBarData> bucketBars(TrendKind kind, const DateTimeRange& range, const QList<Interval>& intervals);
    // Local midnights of the days, or the first days of the months, from the range's start up to and with
    // the one after its last day or month.
    static QList<QDateTime> bucketStarts(TrendKind kind, const DateTimeRange& range);

private:
    const QList<DeviceOverview>& devices();
    QStringList usageTypeIds();
    void fillRangeUsage(PeriodStatsData& stats, const UsageRange& usage, const QHash<QString, QColor>& colors,
                        const std::optional<QString>& categoryId);
    void fillTaskUsage(PeriodStatsData& stats, const QList<TaskPeriod>& periods, const QStringList& deviceIds,
                       const QHash<QString, QColor>& colors);
    QList<DailyBarData> trend(const DateTimeRange& range, TrendKind kind, const QStringList& deviceIds,
                              const std::optional<QList<TaskPeriod>>& periods);
    QList<TaskBreakdownItem> taskBreakdown(const DateTimeRange& range, const QHash<QString, QColor>& colors,
                                           const QStringList& deviceIds);

    SqliteService& m_store;
    QDateTime m_now;
    std::optional<QList<DeviceOverview>> m_devices;
    QHash<QString, QColor> m_colors;
};

} // namespace orvane
