#pragma once

#include "core/records/tasks.h"
#include "ui/pages/home/home_data.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane::home {

// The date of the wide top bar (US English in both languages) and of the narrow header (the active language,
// shorter as the width shrinks).
QString wideDateText(const QDateTime& date);
QString narrowDatePattern(int width); // Qt date-format pattern
QString narrowDateText(const QDateTime& date, int width);

// The shown day moved by whole calendar days, keeping the time of day (a day of 23 or 25 hours is one step).
QDateTime stepDay(const QDateTime& shown, int days);

// "1h2m" style texts of the status bar, in the active language's units.
QString focusValue(qint64 seconds);

// The tracks the timeline shows for the device filter, with the tasks and activity tracks relabelled.
QList<TimelineTrack> visibleTracks(const HomeData& data);

// The first running todo in the held order (newest created first), or none.
const Tasks* runningTask(const QList<SharedTask>& todos);

// The applications used since the running task was last resumed, over every device: title and whole seconds,
// largest first (ties keep their first order), at most three.
struct ContextEntry {
    QString title;
    qint64 seconds = 0;
};
QList<ContextEntry> contextEntries(const HomeData& data, const Tasks& task, const QDateTime& now);

// The todo list of the control panel: the todos of the chosen category (all when none), "General" todos first,
// then running, paused, pending, others, then oldest created first.
QList<SharedTask> panelTodos(const QList<SharedTask>& todos, const std::optional<QString>& categoryId);

// Completed over total as a whole percentage (truncated), 0 without tasks.
int completionPercent(const DailySummary& summary);

} // namespace orvane::home
