#include "ui/pages/home/home_layout.h"

#include "ui/pages/home/home_texts.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace orvane::home {

QString wideDateText(const QDateTime& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date.date(), u"dddd, MMM d"_s);
}

QString narrowDatePattern(int width)
{
    if (width < 360)
        return u"M/d (ddd)"_s;
    if (width < 400)
        return u"ddd, MMM d"_s;
    return u"ddd, MMMM d"_s;
}

QString narrowDateText(const QDateTime& date, int width)
{
    return activeLocale().toString(date.date(), narrowDatePattern(width));
}

QDateTime stepDay(const QDateTime& shown, int days)
{
    return shown.addDays(days);
}

QString focusValue(qint64 seconds)
{
    return QString::number(seconds / 3600) + t(text::kHoursUnit) + QString::number(seconds % 3600 / 60)
        + t(text::kHomeMinutesUnit);
}

QList<TimelineTrack> visibleTracks(const HomeData& data)
{
    const bool all = data.selectedDevice == HomeData::kAllDevices;
    QList<TimelineTrack> tracks;
    for (TimelineTrack track : data.tracks) {
        if (track.id == HomeData::kTaskTrackId)
            track.label = t(text::kTasksTrack);
        else if (track.id == HomeData::kActivityTrackId)
            track.label = t(text::kActivityTrack);
        else if (!all && !(track.id.startsWith(HomeData::kDeviceTrackPrefix) && track.label == data.selectedDevice))
            continue;
        tracks.append(std::move(track));
    }
    return tracks;
}

const Tasks* runningTask(const QList<SharedTask>& todos)
{
    const auto it = std::find_if(todos.cbegin(), todos.cend(),
                                 [](const SharedTask& task) { return task->status == QLatin1String("running"); });
    return it == todos.cend() ? nullptr : it->get();
}

QList<ContextEntry> contextEntries(const HomeData& data, const Tasks& task, const QDateTime& now)
{
    if (task.status != QLatin1String("running") || !task.lastResumeTime)
        return {};
    const QDateTime& resumed = *task.lastResumeTime;
    QList<ContextEntry> entries;
    QHash<QString, qsizetype> index;
    for (const TimelineTrack& track : data.tracks) {
        if (!track.id.startsWith(HomeData::kDeviceTrackPrefix))
            continue;
        for (const TimeBlock& block : track.blocks) {
            if (block.end <= resumed || block.start >= now)
                continue;
            const qint64 seconds = std::max(block.start, resumed).msecsTo(std::min(block.end, now)) / 1000;
            if (seconds < 1)
                continue;
            const auto found = index.constFind(block.title);
            if (found == index.constEnd()) {
                index.insert(block.title, entries.size());
                entries.append({block.title, seconds});
            } else {
                entries[*found].seconds += seconds;
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ContextEntry& a, const ContextEntry& b) { return a.seconds > b.seconds; });
    if (entries.size() > 3)
        entries.resize(3);
    return entries;
}

QList<SharedTask> panelTodos(const QList<SharedTask>& todos, const std::optional<QString>& categoryId)
{
    // Each todo's place is worked out once, not at each comparison: a start or a pause sorts thousands of them
    // again.
    struct Place {
        bool general;
        int rank;
        qint64 created;
        qsizetype index;
    };
    auto rank = [](const Tasks& task) {
        if (task.status == QLatin1String("running"))
            return 0;
        if (task.status == QLatin1String("paused"))
            return 1;
        if (task.status == QLatin1String("pending"))
            return 2;
        return 3;
    };
    std::vector<Place> places;
    places.reserve(todos.size());
    for (qsizetype i = 0; i < todos.size(); ++i) {
        const Tasks& task = *todos.at(i);
        if (!categoryId || task.parentId == categoryId)
            places.push_back({task.isGeneral(), rank(task), task.createdAt.toMSecsSinceEpoch(), i});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.general != b.general)
            return a.general;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.created < b.created;
    });
    QList<SharedTask> list;
    list.reserve(qsizetype(places.size()));
    for (const Place& place : places)
        list.append(todos.at(place.index));
    return list;
}

int completionPercent(const DailySummary& summary)
{
    if (summary.totalTasks < 1)
        return 0;
    return summary.completedTasks * 100 / summary.totalTasks;
}

} // namespace orvane::home
