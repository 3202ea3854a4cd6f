#pragma once

#include "core/records/activity_block.h"
#include "core/records/task_session.h"
#include "core/records/tasks.h"
#include "core/records/usage_event.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

struct StoreDaos;

// What the home page asks about one local day.
struct HomeDayQuestion {
    QDate day;
};

struct HomeDayAnswer {
    using Question = HomeDayQuestion;

    QList<TaskSession> sessions; // of the day
    QList<UsageEvent> events;    // every event of the day, newest first
    QList<Tasks> categories;
    QList<Tasks> todos;
    std::optional<QString> tasksError; // the task lists could not be read; the rest of the day still answers
    // The alias ("device:<id>") of each device with events that day that has one, by device id.
    QHash<QString, QString> deviceAliases;
    QList<ActivityBlock> blocks; // the live activity blocks of the day
    qint64 newestEvent = 0;      // the latest change of the day's events

    static HomeDayAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
