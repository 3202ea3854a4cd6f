#pragma once

#include "core/records/goal.h"
#include "core/records/goal_record.h"

#include <QDate>
#include <QList>
#include <QString>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct GoalsListAnswer;
struct GoalRecordsAnswer;
struct GoalOptionsAnswer;

// Every goal of the goals page, active or not, in its order.
struct GoalsListQuestion {
    GoalsListAnswer operator()(SqliteService& store) const;
};

struct GoalsListAnswer {
    using Question = GoalsListQuestion;

    QList<Goal> goals;

    static GoalsListAnswer ask(StoreDaos& daos, const Question& question);
};

// The goal's live records of the `days` calendar days ending today, newest first.
struct GoalRecordsQuestion {
    QString goalId;
    QDate today;
    int days = 7;

    GoalRecordsAnswer operator()(SqliteService& store) const;
};

struct GoalRecordsAnswer {
    using Question = GoalRecordsQuestion;

    QList<GoalRecord> records;

    static GoalRecordsAnswer ask(StoreDaos& daos, const Question& question);
};

// One entry of the goal dialog's item or category selector.
struct MetricOption {
    QString key; // an application key, a website host, a task id or a usage-type id
    QString label;

    friend bool operator==(const MetricOption&, const MetricOption&) = default;
};

// What a goal of the metric can measure: with categories, every usage category in the store's order; else for
// "app" the applications then the websites (each most used first), for "task" the tasks (not categories), newest
// first, and nothing for the other metrics.
struct GoalOptionsQuestion {
    QString metricType;
    bool categories = false;

    GoalOptionsAnswer operator()(SqliteService& store) const;
};

struct GoalOptionsAnswer {
    using Question = GoalOptionsQuestion;

    QList<MetricOption> options;

    static GoalOptionsAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
