#include "ui/pages/insights/insights_loader.h"

#include "store/local_time.h"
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

QString textOr(const QVariant& value, const QString& fallback)
{
    return value.isNull() || value.toString().isEmpty() ? fallback : value.toString();
}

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
        m_devices = m_store.getDeviceOverviews();
    return *m_devices;
}

QStringList InsightsLoader::usageTypeIds()
{
    QStringList ids;
    for (const UsageType& type : m_store.getAllUsageTypes())
        ids.append(type.id);
    return ids;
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

    if (selection.selectedTaskId)
        day.taskPeriods = m_store.getTaskTimePeriods(s, e, *selection.selectedTaskId);
    else if (selection.selectedCategoryId)
        day.taskPeriods = m_store.getCategoryTimePeriods(*selection.selectedCategoryId, s, e);
    const QList<TaskPeriod>& periods = day.taskPeriods;
    const bool filtered = !periods.isEmpty();

    QHash<QString, QString> deviceNames;
    for (const DeviceOverview& device : devices())
        deviceNames.insert(device.deviceId, device.name);

    day.events = m_store.getUsageEventsForDate(selection.selectedDate.date());
    day.usageTypeIds = usageTypeIds();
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

    QList<QVariantMap> softwareRows;
    if (!filtered) {
        softwareRows = m_store.getSoftwareHierarchy({s, e, {}, std::nullopt});
    } else {
        for (const QVariantMap& typeRow : m_store.getBreakdownByTypeForTaskPeriods({periods, {}, {}})) {
            const QVariant type = typeRow.value(u"type"_s);
            if (type.isNull() || type.toString().isEmpty())
                continue;
            for (QVariantMap appRow : m_store.getBreakdownByAppForTaskPeriods({periods, {}, type.toString()})) {
                appRow.insert(u"category"_s, type);
                softwareRows.append(appRow);
            }
        }
    }
    day.softwareBreakdown = buildBreakdown(softwareRows, u"app_name"_s, colors);

    const QList<QVariantMap> taskRows = m_store.getTaskHierarchy(s, e);
    day.taskBreakdown = buildBreakdown(taskRows, u"taskName"_s, colors, true);
    QHash<QString, qint64> taskSeconds;
    for (const QVariantMap& row : taskRows) {
        const QVariant id = row.value(u"taskId"_s);
        if (!id.isNull())
            taskSeconds[id.toString()] += row.value(u"total"_s).toLongLong();
    }
    for (Tasks task : m_store.getTasksByType(u"todo"_s)) {
        const auto seconds = taskSeconds.constFind(task.id.value_or(QString()));
        if (seconds == taskSeconds.cend())
            continue;
        task.actualDurationSeconds = *seconds;
        day.activeTasks.append(std::move(task));
    }

    if (day.idleSeconds > 0 && !selection.hideIdle)
        day.softwareBreakdown.append({u"idle"_s, u"idle"_s, day.idleSeconds, kIdleGrey, {}, true});
    return day;
}

QList<CategoryBreakdown> InsightsLoader::buildBreakdown(const QList<QVariantMap>& rows, const QString& nameKey,
                                                        const QHash<QString, QColor>& colors, bool useParentId)
{
    QList<CategoryBreakdown> groups;
    QHash<QString, qsizetype> index;
    for (const QVariantMap& row : rows) {
        const QString label = textOr(row.value(u"category"_s), kUncategorized);
        const QString name = textOr(row.value(nameKey), kUnknown);
        const qint64 seconds = row.value(u"total"_s).toLongLong();
        const QVariant parent = row.value(u"parentId"_s);
        const QString key = useParentId && !parent.isNull() ? parent.toString() : label;
        auto found = index.constFind(key);
        if (found == index.cend()) {
            found = index.insert(key, groups.size());
            groups.append({key, label, 0, {}, {}, false});
        }
        CategoryBreakdown& group = groups[*found];
        group.label = label; // a later row's title wins for a parent id
        group.totalSeconds += seconds;
        group.items.append({key + u'_' + name, name, seconds, colorOf(colors, label)});
    }
    for (CategoryBreakdown& group : groups)
        group.color = colorOf(colors, group.label);
    return groups;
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
    const QHash<QString, QColor>& colors = m_colors;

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
    const UsageRange usage{s, e, deviceIds, std::nullopt};

    std::optional<QList<TaskPeriod>> periods;
    if (selection.selectedTaskId)
        periods = m_store.getTaskTimePeriods(s, e, *selection.selectedTaskId);

    stats.idleSeconds = m_store.getIdleTotalDuration(usage);
    stats.trendKind = insightsRange::trendKind(range);
    stats.trend = trend(range, stats.trendKind, deviceIds, periods);
    if (periods)
        fillTaskUsage(stats, *periods, deviceIds, colors);
    else
        fillRangeUsage(stats, usage, colors, selection.selectedCategoryId);

    const QStringList activeIds = m_store.getActiveTaskIds(s, e);
    const QSet<QString> active(activeIds.begin(), activeIds.end());
    stats.categoryTasks = m_store.getTasksByType(u"category"_s);
    for (const Tasks& task : m_store.getTasksByType(u"todo"_s)) {
        if (selection.selectedCategoryId && task.parentId != selection.selectedCategoryId)
            continue;
        if (active.contains(task.id.value_or(QString())))
            stats.activeTasks.append(task);
    }

    stats.taskBreakdown = taskBreakdown(range, colors, deviceIds);
    return stats;
}

// Usage of the range from one grouped read: per usage type its seconds and ten largest applications, the ten
// largest applications overall and the total all agree with each other.
void InsightsLoader::fillRangeUsage(PeriodStatsData& stats, const UsageRange& usage, const QHash<QString, QColor>& colors,
                                    const std::optional<QString>& categoryId)
{
    stats.taskSeconds = m_store.getTaskSessionTotalDuration(categoryId, usage.start, usage.end);
    QHash<QString, qsizetype> groupIndex;
    QList<QString> appOrder;
    QHash<QString, qint64> appSeconds;
    for (const QVariantMap& row : m_store.getSoftwareHierarchy(usage)) {
        const QVariant typeValue = row.value(u"category"_s);
        const QString type = textOr(typeValue, kUncategorized);
        const QVariant name = row.value(u"app_name"_s);
        const qint64 seconds = row.value(u"total"_s).toLongLong();
        stats.totalUsageSeconds += seconds;
        auto group = groupIndex.constFind(type);
        if (group == groupIndex.cend()) {
            group = groupIndex.insert(type, stats.categories.size());
            stats.categories.append({type, type, 0, colorOf(colors, type), {}, false});
        }
        CategoryBreakdown& breakdown = stats.categories[*group];
        breakdown.totalSeconds += seconds;
        // Rows come largest first within a type; a type-less group lists no applications.
        if (breakdown.items.size() < 10 && !typeValue.isNull() && !typeValue.toString().isEmpty()) {
            const QString item = textOr(name, kUnknown);
            breakdown.items.append({item, item, seconds, breakdown.color});
        }
        const QString appKey = name.isNull() ? QString() : name.toString();
        if (!appSeconds.contains(appKey))
            appOrder.append(appKey);
        appSeconds[appKey] += seconds;
    }
    const auto bySecondsDesc = [](const auto& a, const auto& b) { return a.totalSeconds > b.totalSeconds; };
    std::stable_sort(stats.categories.begin(), stats.categories.end(), bySecondsDesc);
    for (const QString& app : appOrder)
        stats.apps.append({app.isEmpty() ? u"Unknown App"_s : app, appSeconds.value(app)});
    std::stable_sort(stats.apps.begin(), stats.apps.end(), bySecondsDesc);
    stats.apps = stats.apps.mid(0, 10);
}

// Usage during a task's closed sessions: every application, no limit.
void InsightsLoader::fillTaskUsage(PeriodStatsData& stats, const QList<TaskPeriod>& periods, const QStringList& deviceIds,
                                   const QHash<QString, QColor>& colors)
{
    stats.totalUsageSeconds = m_store.getTotalDurationForTaskPeriods({periods, deviceIds, {}});
    for (const TaskPeriod& period : periods)
        stats.taskSeconds += period.durationSeconds;
    for (const QVariantMap& row : m_store.getBreakdownByTypeForTaskPeriods({periods, deviceIds, {}})) {
        const QVariant typeValue = row.value(u"type"_s);
        const QString type = textOr(typeValue, kUncategorized);
        CategoryBreakdown group{type, type, row.value(u"total"_s).toLongLong(), colorOf(colors, type), {}, false};
        if (!typeValue.isNull() && !typeValue.toString().isEmpty()) {
            for (const QVariantMap& app : m_store.getBreakdownByAppForTaskPeriods({periods, deviceIds, type})) {
                const QString name = textOr(app.value(u"app_name"_s), kUnknown);
                group.items.append({name, name, app.value(u"total"_s).toLongLong(), group.color});
            }
        }
        stats.categories.append(std::move(group));
    }
    for (const QVariantMap& row : m_store.getBreakdownByAppForTaskPeriods({periods, deviceIds, {}}))
        stats.apps.append({textOr(row.value(u"app_name"_s), u"Unknown App"_s), row.value(u"total"_s).toLongLong()});
}

QList<TaskBreakdownItem> InsightsLoader::taskBreakdown(const DateTimeRange& range, const QHash<QString, QColor>& colors,
                                                       const QStringList& deviceIds)
{
    const qint64 s = range.startMs();
    const qint64 e = range.endMs();
    const QStringList ids = m_store.getActiveTaskIds(s, e);
    if (ids.isEmpty())
        return {};
    const QSet<QString> active(ids.begin(), ids.end());
    const QHash<QString, QList<QVariantMap>> appsPerTask = m_store.getBreakdownByAppPerTask(s, e, deviceIds);
    QList<TaskBreakdownItem> result;
    for (const Tasks& task : m_store.getTasksByType(u"todo"_s)) {
        if (!active.contains(task.id.value_or(QString())))
            continue;
        const auto apps = appsPerTask.constFind(*task.id);
        if (apps == appsPerTask.cend())
            continue;
        QList<CategoryBreakdown> groups;
        QHash<QString, qsizetype> index;
        qint64 total = 0;
        for (const QVariantMap& row : *apps) {
            const QString type = textOr(row.value(u"type"_s), kUncategorized);
            const QString name = textOr(row.value(u"app_name"_s), kUnknown);
            const qint64 seconds = row.value(u"total"_s).toLongLong();
            auto found = index.constFind(type);
            if (found == index.cend()) {
                found = index.insert(type, groups.size());
                groups.append({type, type, 0, colorOf(colors, type), {}, false});
            }
            groups[*found].totalSeconds += seconds;
            groups[*found].items.append({name, name, seconds, colorOf(colors, type)});
            total += seconds;
        }
        if (total == 0)
            continue;
        const auto bySecondsDesc = [](const auto& a, const auto& b) { return a.totalSeconds > b.totalSeconds; };
        for (CategoryBreakdown& group : groups)
            std::stable_sort(group.items.begin(), group.items.end(), bySecondsDesc);
        std::stable_sort(groups.begin(), groups.end(), bySecondsDesc);
        result.append({*task.id, task.title, total, std::move(groups)});
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const TaskBreakdownItem& a, const TaskBreakdownItem& b) { return a.totalSeconds > b.totalSeconds; });
    return result;
}

// ---- trend ---------------------------------------------------------------------------------------------------

QList<DailyBarData> InsightsLoader::trend(const DateTimeRange& range, TrendKind kind, const QStringList& deviceIds,
                                          const std::optional<QList<TaskPeriod>>& periods)
{
    if (periods) {
        // A task's figures: its closed sessions in the range, nothing when it has none.
        if (periods->isEmpty())
            return {};
        QList<Interval> intervals;
        for (const TaskPeriod& p : *periods) {
            if (p.startTime >= p.endTime)
                continue;
            intervals.append({p.startTime, kind == TrendKind::Hours ? (p.endTime - p.startTime + 500) / 1000
                                                                     : p.durationSeconds});
        }
        return kind == TrendKind::Hours ? hourBars(range, intervals) : bucketBars(kind, range, intervals);
    }
    if (kind == TrendKind::Hours) {
        QList<Interval> intervals;
        for (const QVariantMap& row : m_store.getUsageDailyTrend({range.startMs(), range.endMs(), deviceIds, {}}))
            intervals.append({row.value(u"start_time"_s).toLongLong(), row.value(u"duration_seconds"_s).toLongLong()});
        return hourBars(range, intervals);
    }
    const QList<QDateTime> starts = bucketStarts(kind, range);
    QList<qint64> boundaries;
    for (const QDateTime& start : starts)
        boundaries.append(start.toMSecsSinceEpoch());
    boundaries.front() = std::max(boundaries.front(), range.startMs());
    boundaries.back() = std::min(boundaries.back(), range.endMs());
    const QList<qint64> totals = m_store.getUsageTotalsByBuckets({0, 0, deviceIds, {}}, boundaries);
    QList<DailyBarData> bars;
    for (qsizetype i = 0; i < totals.size(); ++i) {
        if (kind == TrendKind::Months && totals[i] == 0)
            continue; // month bars only for months with use
        bars.append({starts[i], totals[i]});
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

QList<DailyBarData> InsightsLoader::bucketBars(TrendKind kind, const DateTimeRange& range, const QList<Interval>& intervals)
{
    const QList<QDateTime> starts = bucketStarts(kind, range);
    QList<qint64> seconds(starts.size() - 1, 0);
    QList<qint64> startMs;
    for (const QDateTime& start : starts)
        startMs.append(start.toMSecsSinceEpoch());
    for (const Interval& interval : intervals) {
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

QList<DailyBarData> InsightsLoader::hourBars(const DateTimeRange& range, const QList<Interval>& intervals)
{
    const QDate day = range.start.date();
    const qint64 dayStart = day.startOfDay().toMSecsSinceEpoch();
    const qint64 dayEnd = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    const LocalTimeConverter local;
    std::array<qint64, 24> seconds{};
    for (const Interval& interval : intervals) {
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
