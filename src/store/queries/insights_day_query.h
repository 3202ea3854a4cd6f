#pragma once

#include "core/records/tasks.h"
#include "core/records/usage_event.h"
#include "store/queries/usage_rows.h"
#include "store/task_period.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct StoreDaos;

// What the insights page asks about one local day [start, end): its events and the usage and task work in
// it, narrowed to the closed sessions of a task or of a task category when one is chosen.
struct InsightsDayQuestion {
    QDate day;
    qint64 start = 0;
    qint64 end = 0;
    std::optional<QString> categoryId;
    std::optional<QString> taskId; // takes precedence over the category
};

struct TaskTime {
    QString taskId;
    QString title;
    qint64 seconds = 0;
};

// The work-session seconds of a task category inside the day, with its tasks.
struct CategoryTime {
    QString categoryId;
    QString title;
    qint64 seconds = 0;
    QList<TaskTime> tasks; // largest first
};

struct InsightsDayAnswer {
    using Question = InsightsDayQuestion;

    QList<UsageEvent> events;    // every event of the day, newest first
    QStringList usageTypeIds;
    // The closed sessions of the chosen task or category that start in the day; empty when none is chosen or it
    // has none, and then nothing is narrowed.
    QList<TaskPeriod> taskPeriods;
    // By usage type, every application: over the day by type name; during the sessions by seconds, largest first,
    // the type-less usage left out.
    QList<TypeUsage> software;
    QList<CategoryTime> taskTime; // by category title; tasks whose sessions fall outside the day are left out
    QList<Tasks> activeTasks;     // todo tasks with session time in the day; actual duration = those seconds

    static InsightsDayAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
