#pragma once

#include "core/records/tasks.h"
#include "store/queries/tasks_list_query.h"
#include "store/task_summary_query.h"
#include "ui/pages/tasks/task_filter.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace orvane {

// A title as the search compares it: lower-cased and trimmed, and its pinyin lower-cased.

// One row of the task page: the task as loaded, its seconds in the period up to the load (a running task's
// open stretch included), the end of its latest session, when the list was loaded and its title's search key,
// made with the load on the database worker so that no keystroke converts titles. A running task's live time is
// rangeDuration plus the time since fetchedAt.
struct TaskSummary {
    Tasks task;
    qint64 rangeDuration = 0;
    std::optional<QDateTime> lastSessionEnd;
    QDateTime fetchedAt;
    TitleSearchKey searchKey;

    bool isRunning() const { return task.status == QLatin1String("running"); }
    bool isCompleted() const { return task.status == QLatin1String("completed"); }
};

// The summaries of a load are shared, never copied: the search's lists and the row models hold pointers into
// the load, so a keystroke over 20,000 tasks moves pointers, not records.
using SharedSummary = std::shared_ptr<const TaskSummary>;
using SummaryList = QList<SharedSummary>;

namespace taskSummaries {

// The local start of the period that contains now: Monday 00:00 of this week, the first of the month, 1 January,
// or the epoch.
QDateTime rangeStart(TimeRange range, const QDateTime& now);

// Whether a stored status passes the status filter; "in_progress" stands for running and paused tasks.
bool statusMatches(const QString& filter, const QString& status);

// Rows of the store's task summaries as summaries, with their titles' keys (in the rows' order). A running task
// gets the whole seconds from the later of its last resume and the range start up to now added (nothing when
// that lies after now).
SummaryList fromRows(QList<TaskSummaryRow> rows, QList<TitleSearchKey> keys, const QDateTime& now,
                     const QDateTime& rangeStart, const QDateTime& fetchedAt);

// Running tasks first, then the newest created; the order is otherwise kept.
void sort(SummaryList& summaries);

// The summaries under the status filter whose title matches the search by text or pinyin (a search of blanks
// keeps all), compared on their search keys.
SummaryList search(const SummaryList& summaries, const QString& status, const QString& query);

// Open tasks (not completed) per category id of the given categories; categories without one count 0.
QHash<QString, int> openCountsByCategory(const QList<Tasks>& categories, const SummaryList& summaries);

} // namespace taskSummaries
} // namespace orvane
