#pragma once

#include "analysis/goal_evaluation_run.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace orvane {

class SqliteService;

using GoalEvaluations = QHash<QString, GoalEvaluation>; // by goal id

// Every active goal evaluated for its window around a moment, as the goal views show it: worker.run(
// GoalEvaluationQuestion{now}). A goal that cannot be evaluated is left out. Evaluating writes nothing, so the
// moment evaluated also stamps what the run would create.
struct GoalEvaluationQuestion {
    QDateTime at;
    GoalEvaluations operator()(SqliteService& store) const;
};

} // namespace orvane
