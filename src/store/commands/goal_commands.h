#pragma once

#include "core/records/goal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvane {

class SqliteService;

// The writes of the goals page, each run as one job: worker.run(commands::DeleteGoal{id}).
namespace commands {

struct CreateGoal {
    Goal goal;
    QString operator()(SqliteService& store) const; // the new goal's id
};

struct UpdateGoal {
    Goal goal;
    void operator()(SqliteService& store) const;
};

struct DeleteGoal {
    QString id;
    void operator()(SqliteService& store) const;
};

struct ReorderGoals {
    QStringList ids; // in their new order
    void operator()(SqliteService& store) const;
};

// The minutes the user logged for a manual goal today: they replace the day's record, or start one with the goal's
// target (none for a goal that is gone).
struct LogManualProgress {
    QString goalId;
    qint64 minutes = 0;
    QDateTime now;
    void operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
