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

class SqliteService;
struct StoreDaos;
struct HomeDayAnswer;
struct DayBlocksAnswer;

// What the home page asks about one local day.
struct HomeDayQuestion {
    QDate day;

    HomeDayAnswer operator()(SqliteService& store) const;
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

// The live activity blocks of one local day (date text "yyyy-MM-dd"), by start: read again once they were rebuilt.
struct DayBlocksQuestion {
    QString date;

    DayBlocksAnswer operator()(SqliteService& store) const;
};

struct DayBlocksAnswer {
    using Question = DayBlocksQuestion;

    QList<ActivityBlock> blocks;

    static DayBlocksAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
