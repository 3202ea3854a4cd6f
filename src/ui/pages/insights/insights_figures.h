#pragma once

#include "core/records/device_overview.h"
#include "store/queries/insights_load_query.h"
#include "store/queries/usage_rows.h"
#include "ui/pages/insights/insights_records.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>

namespace orvane {

// The insights of one selection, as seen at now: the store question that reads them and the figures the views
// show, in the category colours, from its answer (the day statistics, or the week, month or year statistics
// with their trend).
//
//     const InsightsLoadAnswer answer = co_await worker.run(InsightsFigures::question(selection, now, devices));
//     InsightsData data = InsightsFigures::shape(selection, now, answer, colors);
class InsightsFigures final {
public:
    // devices: the device list read by an earlier load, if any (reading it walks every event).
    static InsightsLoadQuestion question(const InsightsSelection& selection, const QDateTime& now,
                                         std::optional<QList<DeviceOverview>> devices = {});
    // colors: the category colours (the app's category colour state); a category without one takes its palette
    // colour.
    static InsightsData shape(const InsightsSelection& selection, const QDateTime& now,
                              InsightsLoadAnswer answer, const QHash<QString, QColor>& colors = {});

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
    static ActivityData dayFigures(const InsightsSelection& selection, InsightsDayAnswer answer,
                                   const QList<DeviceOverview>& devices, const QHash<QString, QColor>& colors);
    static PeriodStatsData periodFigures(const InsightsSelection& selection, const DateTimeRange& range,
                                         const InsightsPeriodAnswer& answer, const QList<DeviceOverview>& devices,
                                         const QHash<QString, QColor>& colors);
    static QList<DailyBarData> trend(const DateTimeRange& range, TrendKind kind, const InsightsPeriodAnswer& answer,
                                     const QList<QDateTime>& bucketStarts);
};

} // namespace orvane
