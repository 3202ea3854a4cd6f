#pragma once

#include "core/records/device_overview.h"
#include "store/queries/usage_rows.h"
#include "store/usage_range.h"
#include "ui/pages/insights/insights_records.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>

namespace orvane {

class SqliteService;
struct InsightsPeriodAnswer;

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

    // A breakdown group in the colour of its label; a nameless item is "Unknown", and an item's id is its name,
    // or with keyedItemIds the group's key and the name joined by "_".
    static CategoryBreakdown breakdownGroup(const QString& key, const QString& label, qint64 seconds,
                                            const QList<AppUsage>& items, const QHash<QString, QColor>& colors,
                                            bool keyedItemIds);
    // One group per usage type under its name ("Uncategorized" for none).
    static QList<CategoryBreakdown> breakdownOf(const QList<TypeUsage>& types, const QHash<QString, QColor>& colors,
                                                bool keyedItemIds);

    // The trend bars of a range from intervals (start in milliseconds, seconds long): hour bars split each
    // interval at the local hours of the range's day (pieces outside that day are dropped); day and month bars
    // add each interval whole to the local day or month of its start.
    static QList<DailyBarData> hourBars(const DateTimeRange& range, const QList<UsageInterval>& intervals);
    static QList<DailyBarData> bucketBars(TrendKind kind, const DateTimeRange& range,
                                          const QList<UsageInterval>& intervals);
    // Local midnights of the days, or the first days of the months, from the range's start up to and with
    // the one after its last day or month.
    static QList<QDateTime> bucketStarts(TrendKind kind, const DateTimeRange& range);

private:
    const QList<DeviceOverview>& devices();
    static QList<DailyBarData> trend(const DateTimeRange& range, TrendKind kind, const InsightsPeriodAnswer& answer,
                                     const QList<QDateTime>& bucketStarts);

    SqliteService& m_store;
    QDateTime m_now;
    std::optional<QList<DeviceOverview>> m_devices;
    QHash<QString, QColor> m_colors;
};

} // namespace orvane
