#include "ui/pages/insights/insights_loader.h"

#include "store/local_time.h"
#include "store/queries/insights_day_query.h"
#include "store/queries/insights_period_query.h"
#include "store/sqlite_service.h"
#include "ui/pages/insights/insights_range.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_roles.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace orvane {
namespace {

// Neutral tones are the same in both themes.
const QColor kGrey = themeColor(ColorRole::Neutral500, false);
const QColor kIdleGrey = themeColor(ColorRole::Neutral300, false);
const QString kUncategorized = u"Uncategorized"_s;
const QString kUnknown = u"Unknown"_s;

QColor colorOf(const QHash<QString, QColor>& colors, const QString& type)
{
    return colors.value(type, AppStyle::getColorForCategory(type));
}

bool overlapsAny(qint64 startMs, qint64 endMs, const QList<TaskPeriod>& periods)
{
    return std::any_of(periods.begin(), periods.end(), [&](const TaskPeriod& p) {
        return startMs <= p.endTime && endMs >= p.startTime;
    });
}

} // namespace

InsightsLoader::InsightsLoader(SqliteService& store, QDateTime now, std::optional<QList<DeviceOverview>> devices)
    : m_store(store), m_now(std::move(now)), m_devices(std::move(devices))
{
}

InsightsData InsightsLoader::load(const InsightsSelection& selection)
{
    InsightsData data;
    data.scope = selection.scope;
    data.selectedDate = selection.selectedDate;
    data.range = insightsRange::compute(selection.scope, selection.selectedDate, m_now);
    if (selection.scope == InsightsScope::Day)
        data.activity = fetchDay(selection, data.range);
    else
        data.periodStats = fetchPeriod(selection, data.range);
    return data;
}

const QList<DeviceOverview>& InsightsLoader::devices()
{
    if (!m_devices)
        m_devices = m_store.usageTotals().getDeviceOverviews();
    return *m_devices;
}

// ---- one day -------------------------------------------------------------------------------------------------

ActivityData InsightsLoader::fetchDay(const InsightsSelection& selection, const DateTimeRange& range)
{
    const qint64 s = range.startMs();
    const qint64 e = range.endMs();
    ActivityData day;
    day.date = selection.selectedDate;
    day.selectedDevice = selection.selectedDevice;
    day.highlightedSoftwareType = selection.highlightedSoftwareType;
    day.selectedCategoryId = selection.selectedCategoryId;
    day.selectedTaskId = selection.selectedTaskId;
    day.showIdle = selection.showIdle;
    day.hideIdle = selection.hideIdle;

    const InsightsDayQuestion question{selection.selectedDate.date(), s, e, selection.selectedCategoryId,
                                       selection.selectedTaskId};
    InsightsDayAnswer answer = m_store.ask<InsightsDayAnswer>(question);
    day.taskPeriods = std::move(answer.taskPeriods);
    day.events = std::move(answer.events);
    day.usageTypeIds = std::move(answer.usageTypeIds);
    day.activeTasks = std::move(answer.activeTasks);
    const QList<TaskPeriod>& periods = day.taskPeriods;
    const bool filtered = !periods.isEmpty();

    QHash<QString, QString> deviceNames;
    for (const DeviceOverview& device : devices())
        deviceNames.insert(device.deviceId, device.name);

    const QHash<QString, QColor>& colors = m_colors;

    QHash<QString, qsizetype> deviceIndex;
    for (const UsageEvent& event : day.events) {
        const bool idle = event.category == QLatin1String("idle");
        const qint64 startMs = event.startTime.toMSecsSinceEpoch();
        const qint64 endMs = event.endTime.toMSecsSinceEpoch();
        const bool overlaps = !filtered || overlapsAny(startMs, endMs, periods);
        if (idle && overlaps)
            day.idleSeconds += event.durationSeconds;
        if ((idle && !selection.showIdle) || !overlaps)
            continue;
        QString key = deviceNames.value(event.deviceId);
        if (key.isEmpty())
            key = event.deviceName && !event.deviceName->isEmpty() ? *event.deviceName : event.deviceId;
        QColor color = idle ? kIdleGrey : colorOf(colors, event.type);
        if (!idle)
            color.setAlphaF(0.8f);
        TimeBlock block(u"evt-"_s + event.id.value_or(QString()), event.startTime, event.endTime,
                        idle ? u"idle"_s : event.displayAppName(), color,
                        idle ? std::optional(u"idle"_s) : event.title, filtered, idle);
        auto found = deviceIndex.constFind(key);
        if (found == deviceIndex.cend()) {
            found = deviceIndex.insert(key, day.deviceBlocks.size());
            day.deviceBlocks.append({key, {}});
        }
        day.deviceBlocks[*found].blocks.append(std::move(block));
    }

    day.softwareBreakdown = breakdownOf(answer.software, colors, true);
    for (const CategoryTime& category : answer.taskTime) {
        const QString label = category.title.isEmpty() ? kUncategorized : category.title;
        QList<AppUsage> items; // the tasks under their titles
        for (const TaskTime& task : category.tasks)
            items.append({task.title, task.seconds});
        day.taskBreakdown.append(breakdownGroup(category.categoryId, label, category.seconds, items, colors, true));
    }

    if (day.idleSeconds > 0 && !selection.hideIdle)
        day.softwareBreakdown.append({u"idle"_s, u"idle"_s, day.idleSeconds, kIdleGrey, {}, true});
    return day;
}

CategoryBreakdown InsightsLoader::breakdownGroup(const QString& key, const QString& label, qint64 seconds,
                                                const QList<AppUsage>& items, const QHash<QString, QColor>& colors,
                                                bool keyedItemIds)
{
    CategoryBreakdown group{key, label, seconds, colorOf(colors, label), {}, false};
    for (const AppUsage& item : items) {
        const QString name = item.appName.isEmpty() ? kUnknown : item.appName;
        group.items.append({keyedItemIds ? key + u'_' + name : name, name, item.seconds, group.color});
    }
    return group;
}

// ---- a week, month or year -----------------------------------------------------------------------------------

PeriodStatsData InsightsLoader::fetchPeriod(const InsightsSelection& selection, const DateTimeRange& range)
{
    const qint64 s = range.startMs();
    const qint64 e = range.endMs();
    PeriodStatsData stats;
    stats.selectedDevice = selection.selectedDevice;
    stats.selectedCategoryId = selection.selectedCategoryId;
    stats.selectedTaskId = selection.selectedTaskId;

    // Devices by name, most recently active first; a name's type is that of its last overview.
    QList<QString> names;
    QHash<QString, QStringList> idsByName;
    QHash<QString, QString> typeByName;
    for (const DeviceOverview& device : devices()) {
        if (!idsByName.contains(device.name))
            names.append(device.name);
        idsByName[device.name].append(device.deviceId);
        typeByName[device.name] = device.deviceType;
    }
    stats.devices.append({InsightsSelection::kAllDevices, DeviceItem::kAllLabel, std::nullopt});
    for (const QString& name : names) {
        const QString type = typeByName.value(name);
        stats.devices.append({name, name, type.isEmpty() ? std::nullopt : std::optional(type)});
    }
    const QStringList deviceIds = selection.selectedDevice == InsightsSelection::kAllDevices
        ? QStringList()
        : idsByName.value(selection.selectedDevice);

    InsightsPeriodQuestion question{s, e, deviceIds, selection.selectedCategoryId, selection.selectedTaskId, {}};
    stats.trendKind = insightsRange::trendKind(range);
    const QList<QDateTime> starts =
        stats.trendKind == TrendKind::Hours ? QList<QDateTime>() : bucketStarts(stats.trendKind, range);
    for (const QDateTime& start : starts)
        question.trendBoundaries.append(start.toMSecsSinceEpoch());
    if (!question.trendBoundaries.isEmpty()) {
        question.trendBoundaries.front() = std::max(question.trendBoundaries.front(), s);
        question.trendBoundaries.back() = std::min(question.trendBoundaries.back(), e);
    }
    const InsightsPeriodAnswer answer = m_store.ask<InsightsPeriodAnswer>(question);

    stats.idleSeconds = answer.idleSeconds;
    stats.taskSeconds = answer.taskSeconds;
    stats.totalUsageSeconds = answer.totalUsageSeconds;
    stats.trend = trend(range, stats.trendKind, answer, starts);
    stats.categories = breakdownOf(answer.types, m_colors, false);
    for (const AppUsage& app : answer.apps)
        stats.apps.append({app.appName.isEmpty() ? u"Unknown App"_s : app.appName, app.seconds});
    stats.activeTasks = answer.activeTasks;
    stats.categoryTasks = answer.categoryTasks;
    for (const TaskUsage& task : answer.tasks)
        stats.taskBreakdown.append({task.taskId, task.title, task.seconds, breakdownOf(task.types, m_colors, false)});
    return stats;
}

QList<CategoryBreakdown> InsightsLoader::breakdownOf(const QList<TypeUsage>& types,
                                                     const QHash<QString, QColor>& colors, bool keyedItemIds)
{
    QList<CategoryBreakdown> groups;
    groups.reserve(types.size());
    for (const TypeUsage& type : types) {
        const QString label = type.type.isEmpty() ? kUncategorized : type.type;
        groups.append(breakdownGroup(label, label, type.seconds, type.apps, colors, keyedItemIds));
    }
    return groups;
}

// ---- trend ---------------------------------------------------------------------------------------------------

QList<DailyBarData> InsightsLoader::trend(const DateTimeRange& range, TrendKind kind,
                                          const InsightsPeriodAnswer& answer, const QList<QDateTime>& bucketStarts)
{
    if (answer.taskPeriods) {
        // A task's figures: its closed sessions in the range, nothing when it has none.
        if (answer.taskPeriods->isEmpty())
            return {};
        QList<UsageInterval> intervals;
        for (const TaskPeriod& p : *answer.taskPeriods) {
            if (p.startTime >= p.endTime)
                continue;
            intervals.append({p.startTime, kind == TrendKind::Hours ? (p.endTime - p.startTime + 500) / 1000
                                                                     : p.durationSeconds});
        }
        return kind == TrendKind::Hours ? hourBars(range, intervals) : bucketBars(kind, range, intervals);
    }
    if (kind == TrendKind::Hours)
        return hourBars(range, answer.trendIntervals);
    QList<DailyBarData> bars;
    for (qsizetype i = 0; i < answer.trendSeconds.size(); ++i) {
        if (kind == TrendKind::Months && answer.trendSeconds[i] == 0)
            continue; // month bars only for months with use
        bars.append({bucketStarts[i], answer.trendSeconds[i]});
    }
    return bars;
}

QList<QDateTime> InsightsLoader::bucketStarts(TrendKind kind, const DateTimeRange& range)
{
    QList<QDateTime> starts;
    const QDate last = range.lastDate();
    if (kind == TrendKind::Months) {
        const QDate lastMonth(last.year(), last.month(), 1);
        for (QDate d(range.start.date().year(), range.start.date().month(), 1); d <= lastMonth; d = d.addMonths(1))
            starts.append(d.startOfDay());
        starts.append(lastMonth.addMonths(1).startOfDay());
    } else {
        for (QDate d = range.start.date(); d <= last.addDays(1); d = d.addDays(1))
            starts.append(d.startOfDay());
    }
    return starts;
}

QList<DailyBarData> InsightsLoader::bucketBars(TrendKind kind, const DateTimeRange& range,
                                               const QList<UsageInterval>& intervals)
{
    const QList<QDateTime> starts = bucketStarts(kind, range);
    QList<qint64> seconds(starts.size() - 1, 0);
    QList<qint64> startMs;
    for (const QDateTime& start : starts)
        startMs.append(start.toMSecsSinceEpoch());
    for (const UsageInterval& interval : intervals) {
        const auto after = std::upper_bound(startMs.begin(), startMs.end(), interval.startMs);
        const qsizetype bucket = after - startMs.begin() - 1;
        if (bucket >= 0 && bucket < seconds.size())
            seconds[bucket] += interval.seconds;
    }
    QList<DailyBarData> bars;
    for (qsizetype i = 0; i < seconds.size(); ++i) {
        if (kind == TrendKind::Months && seconds[i] == 0)
            continue;
        bars.append({starts[i], seconds[i]});
    }
    return bars;
}

QList<DailyBarData> InsightsLoader::hourBars(const DateTimeRange& range, const QList<UsageInterval>& intervals)
{
    const QDate day = range.start.date();
    const qint64 dayStart = day.startOfDay().toMSecsSinceEpoch();
    const qint64 dayEnd = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    const LocalTimeConverter local;
    std::array<qint64, 24> seconds{};
    for (const UsageInterval& interval : intervals) {
        if (interval.seconds < 1)
            continue;
        qint64 cursor = std::max(interval.startMs, dayStart);
        const qint64 end = std::min(interval.startMs + interval.seconds * 1000, dayEnd);
        while (cursor < end) {
            const QTime time = local(cursor).time();
            const qint64 intoHour = (time.minute() * 60 + time.second()) * 1000LL + time.msec();
            const qint64 pieceEnd = std::min(cursor - intoHour + 3'600'000, end);
            seconds[time.hour()] += (pieceEnd - cursor + 500) / 1000;
            cursor = pieceEnd;
        }
    }
    QList<DailyBarData> bars;
    for (int hour = 0; hour < 24; ++hour)
        bars.append({QDateTime(day, QTime(hour, 0)), seconds[hour]});
    return bars;
}

} // namespace orvane
