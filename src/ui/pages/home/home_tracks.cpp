#include "ui/pages/home/home_tracks.h"

#include "ui/pages/home/home_icons.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QSet>

#include <algorithm>

namespace orvane::home {
namespace {

constexpr int kTrackIconSize = 14;

// [local midnight, next local midnight): a day of 23 or 25 hours on the days the clock changes.
QDateTime dayStart(const QDate& day) { return day.startOfDay(); }
QDateTime dayEnd(const QDate& day) { return day.addDays(1).startOfDay(); }

} // namespace

QList<Tasks> withRunningTime(QList<Tasks> todos, const QDateTime& at)
{
    for (Tasks& task : todos) {
        if (task.status != QLatin1String("running") || !task.lastResumeTime)
            continue;
        const qint64 elapsed = std::min(task.lastResumeTime->secsTo(at), kMaxRunningSeconds);
        task.actualDurationSeconds = task.actualDurationSeconds.value_or(0) + std::max<qint64>(elapsed, 0);
    }
    return todos;
}

QHash<QString, QString> deviceNames(const QList<UsageEvent>& events, const QHash<QString, QString>& aliases)
{
    QHash<QString, std::optional<QString>> recorded; // the greatest device name of each device
    for (const UsageEvent& event : events) {
        if (event.deviceId.isEmpty())
            continue;
        std::optional<QString>& name = recorded[event.deviceId];
        if (event.deviceName && (!name || *event.deviceName > *name))
            name = event.deviceName;
    }
    QHash<QString, QString> names;
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it) {
        const QString alias = aliases.value(it.key());
        names.insert(it.key(), !alias.isEmpty() ? alias : it.value().value_or(u"Unknown Device"_s));
    }
    return names;
}

QString eventDeviceName(const UsageEvent& event, const QHash<QString, QString>& names)
{
    const auto known = names.constFind(event.deviceId);
    if (known != names.constEnd() && !known->isEmpty())
        return *known;
    if (event.deviceName && !event.deviceName->isEmpty())
        return *event.deviceName;
    return event.deviceId;
}

QStringList deviceChoices(const QList<UsageEvent>& events, const QHash<QString, QString>& names)
{
    QStringList choices{HomeData::kAllDevices};
    QSet<QString> seen;
    for (const UsageEvent& event : events) {
        const QString name = eventDeviceName(event, names);
        if (!seen.contains(name)) {
            seen.insert(name);
            choices.append(name);
        }
    }
    return choices;
}

TimelineTrack buildTaskTrack(const QList<TaskSession>& sessions, const QList<Tasks>& tasks, const QDate& day,
                             const QDateTime& now)
{
    QHash<QString, QString> titles;
    for (const Tasks& task : tasks) {
        if (task.id)
            titles.insert(*task.id, task.title);
    }
    const QDateTime start = dayStart(day);
    const QDateTime lastInstant = dayEnd(day).addMSecs(-1);
    QList<TimeBlock> blocks;
    for (const TaskSession& session : sessions) {
        const auto title = titles.constFind(session.taskId);
        if (title == titles.constEnd())
            continue;
        const QDateTime blockStart = std::max(session.startTime, start);
        const QDateTime blockEnd = std::min(session.endTime.value_or(now), lastInstant);
        if (blockEnd < blockStart)
            continue; // an open session seen from a later day's view of a day still to come
        blocks.append(TimeBlock(u"sess-"_s + session.id.value_or(QString()), blockStart, blockEnd, *title,
                                themeColor(ColorRole::Accent)));
    }
    return TimelineTrack(HomeData::kTaskTrackId, u"tasks_track"_s,
                         QIcon(renderIcon(IconName::CheckCircleOutlined, themeColor(ColorRole::Neutral500), kTrackIconSize)), std::move(blocks),
                         true);
}

QList<TimelineTrack> buildDeviceTracks(const QList<UsageEvent>& events, const ColorMap& colors,
                                       const QHash<QString, QString>& names,
                                       const std::optional<QString>& ownDeviceId)
{
    QStringList order;
    QHash<QString, QList<TimeBlock>> groups;
    for (const UsageEvent& event : events) {
        const QString name = eventDeviceName(event, names);
        auto group = groups.find(name);
        if (group == groups.end()) {
            order.append(name);
            group = groups.insert(name, {});
        }
        const auto color = colors.constFind(event.type);
        group->append(TimeBlock(u"evt-"_s + event.id.value_or(QString()), event.startTime, event.endTime,
                                event.displayAppName(),
                                withOpacity(color != colors.constEnd() ? *color : themeColor(ColorRole::Neutral500), 0.8), event.title));
    }
    if (ownDeviceId) {
        const QString ownName = names.value(*ownDeviceId, *ownDeviceId);
        const qsizetype index = order.indexOf(ownName.isEmpty() ? *ownDeviceId : ownName);
        if (index > 0)
            order.move(index, 0);
    }
    const QIcon icon = homeIcon(HomeIcon::Computer, themeColor(ColorRole::Neutral500), kTrackIconSize);
    QList<TimelineTrack> tracks;
    tracks.reserve(order.size());
    for (const QString& name : order)
        tracks.append(TimelineTrack(HomeData::kDeviceTrackPrefix + name, name, icon, groups.take(name)));
    return tracks;
}

TimelineTrack buildActivityTrack(const QList<ActivityBlock>& blocks, const ColorMap& colors)
{
    QList<TimeBlock> result;
    result.reserve(blocks.size());
    for (const ActivityBlock& block : blocks) {
        QColor color;
        if (block.blockType == QLatin1String("break") || block.blockType == QLatin1String("gap"))
            color = withOpacity(themeColor(ColorRole::Neutral500), 0.3);
        else if (block.usageTypeId && colors.contains(*block.usageTypeId))
            color = withOpacity(colors.value(*block.usageTypeId), 0.7);
        else
            color = withOpacity(hueColor(Hue::Purple), 0.5);
        result.append(TimeBlock(u"ab-"_s + block.id, QDateTime::fromMSecsSinceEpoch(block.startTime),
                                QDateTime::fromMSecsSinceEpoch(block.endTime), block.label, color,
                                block.description));
    }
    return TimelineTrack(HomeData::kActivityTrackId, u"activity_track"_s,
                         homeIcon(HomeIcon::Sparkle, themeColor(ColorRole::Neutral500), kTrackIconSize), std::move(result));
}

DailySummary calculateSummary(const QList<TaskSession>& sessions, const QList<Tasks>& tasks, const QDate& day,
                              const QDateTime& now)
{
    const QDateTime start = dayStart(day);
    const QDateTime end = dayEnd(day);
    DailySummary summary;
    for (const TaskSession& session : sessions) {
        // An open session runs until now: up to the day's end for a past day, not at all into a day to come.
        const QDateTime sessionEnd = session.endTime.value_or(now);
        const qint64 seconds = std::max(session.startTime, start).msecsTo(std::min(sessionEnd, end)) / 1000;
        if (seconds > 0)
            summary.focusSeconds += seconds;
    }
    summary.totalTasks = int(tasks.size());
    summary.completedTasks = int(std::count_if(tasks.cbegin(), tasks.cend(), [](const Tasks& task) {
        return task.status == QLatin1String("completed");
    }));
    return summary;
}

} // namespace orvane::home
