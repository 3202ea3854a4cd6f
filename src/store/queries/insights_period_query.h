#pragma once

#include "core/records/tasks.h"
#include "store/queries/usage_rows.h"
#include "store/task_period.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct StoreDaos;

// What the insights page asks about a week, month or year: the usage of [start, end) on the devices (all when
// empty), during the sessions of one task when taskId is set, and the task work of the range.
struct InsightsPeriodQuestion {
    qint64 start = 0;
    qint64 end = 0;
    QStringList deviceIds;
    std::optional<QString> categoryId; // narrows the session seconds and the active tasks
    std::optional<QString> taskId;     // takes precedence over the category
    // The trend's buckets [trendBoundaries[i], trendBoundaries[i + 1]); without them the trend comes as the
    // single usage intervals. Not read for a task, whose trend is its sessions.
    QList<qint64> trendBoundaries;
};

// The usage of one task's sessions in the range, by usage type.
struct TaskUsage {
    QString taskId;
    QString title;
    qint64 seconds = 0;
    QList<TypeUsage> types; // largest first, applications largest first
};

struct InsightsPeriodAnswer {
    using Question = InsightsPeriodQuestion;

    qint64 totalUsageSeconds = 0;
    qint64 taskSeconds = 0; // work-session seconds (of the category, or of the task's sessions)
    qint64 idleSeconds = 0;
    // By usage type, largest first; over the range each type lists its ten largest applications (a type-less
    // group none), during a task's sessions every application of a typed group.
    QList<TypeUsage> types;
    QList<AppUsage> apps;              // largest first; ten at most over the range, every one during a task
    std::optional<QList<TaskPeriod>> taskPeriods; // the task's closed sessions, when a task was asked about
    QList<qint64> trendSeconds;        // per trend bucket
    QList<UsageInterval> trendIntervals; // without trend buckets
    QList<TaskUsage> tasks;            // active todo tasks with usage in their sessions, largest first
    QList<Tasks> activeTasks;          // todo tasks with sessions starting in the range (of the category)
    QList<Tasks> categoryTasks;        // every task category

    static InsightsPeriodAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
