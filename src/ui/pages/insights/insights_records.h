#pragma once

#include "core/records/tasks.h"
#include "core/records/usage_event.h"
#include "store/queries/usage_rows.h"
#include "store/task_period.h"
#include "ui/components/time_block.h"
#include "ui/components/breakdown_records.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// The period kind the insights show, in the order of the scope selector.
enum class InsightsScope { Day, Week, Month, Year };

// A span of local time, [start, end): a day runs from its local midnight to the next one.
struct DateTimeRange {
    QDateTime start;
    QDateTime end;

    qint64 startMs() const { return start.toMSecsSinceEpoch(); }
    qint64 endMs() const { return end.toMSecsSinceEpoch(); }
    // The calendar day of the range's last moment (the start's day for an empty range).
    QDate lastDate() const { return end > start ? end.addMSecs(-1).date() : start.date(); }

    friend bool operator==(const DateTimeRange&, const DateTimeRange&) = default;
};

// What the user has chosen on the insights page; the loads read a copy of it.
struct InsightsSelection {
    inline static const QString kAllDevices = u"All"_s;

    InsightsScope scope = InsightsScope::Day;
    QDateTime selectedDate;
    QString selectedDevice = kAllDevices; // day: a device key of the timeline; other scopes: a device name
    std::optional<QString> highlightedSoftwareType;
    std::optional<QString> selectedCategoryId;
    std::optional<QString> selectedTaskId; // takes precedence over the category
    bool showIdle = false;                 // idle events on the day timeline
    bool hideIdle = true;                  // always !showIdle: no idle row in the day's software breakdown
};

// The timeline blocks of one device of the day, under its device key.
struct DeviceBlocks {
    QString key;
    QList<TimeBlock> blocks;
};

// One day's statistics.
struct ActivityData {
    QDateTime date;
    QList<DeviceBlocks> deviceBlocks;            // devices in the order first met, newest event first
    QList<CategoryBreakdown> softwareBreakdown;  // by usage type; the idle row last when present
    QList<CategoryBreakdown> taskBreakdown;      // by task category
    QList<Tasks> activeTasks;                    // todo tasks worked on; actual duration = seconds of the day
    QList<UsageEvent> events;                    // every event of the day, newest first
    QString selectedDevice = InsightsSelection::kAllDevices;
    std::optional<QString> highlightedSoftwareType;
    std::optional<QString> selectedCategoryId;
    std::optional<QString> selectedTaskId;
    QList<TaskPeriod> taskPeriods; // the closed sessions filtering the day; empty when none
    QStringList usageTypeIds;
    qint64 idleSeconds = 0;
    bool showIdle = false;
    bool hideIdle = true;

    // A copy with another device chosen and/or the software highlight replaced (clearSoftware removes it).
    ActivityData copyWith(std::optional<QString> device = std::nullopt,
                          std::optional<QString> highlightedSoftware = std::nullopt, bool clearSoftware = false) const
    {
        ActivityData copy = *this;
        if (device)
            copy.selectedDevice = *device;
        if (clearSoftware)
            copy.highlightedSoftwareType.reset();
        else if (highlightedSoftware)
            copy.highlightedSoftwareType = highlightedSoftware;
        return copy;
    }
};

// Per task of a period, the usage during its work sessions by usage type.
struct TaskBreakdownItem {
    QString taskId;
    QString title;
    qint64 totalSeconds = 0;
    QList<CategoryBreakdown> categories;
};

// One trend bar: the local start of its hour, day or month, and its seconds.
struct DailyBarData {
    QDateTime date;
    qint64 seconds = 0;

    friend bool operator==(const DailyBarData&, const DailyBarData&) = default;
};

// A device choice of the period views: "All" (label "all_devices", no type) or one device name.
struct DeviceItem {
    inline static const QString kAllLabel = u"all_devices"_s;

    QString key;
    QString label;
    std::optional<QString> type;

    bool isAll() const { return key == InsightsSelection::kAllDevices; }
    friend bool operator==(const DeviceItem&, const DeviceItem&) = default;
};

// The kind of the trend's bars, from the range they cover.
enum class TrendKind { Hours, Days, Months };

// One week's, month's or year's statistics.
struct PeriodStatsData {
    QString selectedDevice = InsightsSelection::kAllDevices;
    std::optional<QString> selectedCategoryId;
    std::optional<QString> selectedTaskId;
    qint64 totalUsageSeconds = 0;
    qint64 taskSeconds = 0;
    qint64 idleSeconds = 0;
    TrendKind trendKind = TrendKind::Days;
    QList<DailyBarData> trend;
    QList<CategoryBreakdown> categories;      // by usage type, largest first, with their top applications
    QList<TaskBreakdownItem> taskBreakdown;   // largest first
    QList<Tasks> activeTasks;                 // todo tasks with sessions starting in the range
    QList<Tasks> categoryTasks;               // every task category
    QList<AppUsage> apps;                    // largest first
    QList<DeviceItem> devices;                // "All" first
};

// The value of the insights state: the statistics of one selection.
struct InsightsData {
    InsightsScope scope = InsightsScope::Day;
    QDateTime selectedDate;
    DateTimeRange range;
    std::optional<ActivityData> activity;     // day scope
    std::optional<PeriodStatsData> periodStats; // other scopes
};

} // namespace orvane
