#pragma once

#ifdef ORVANE_HAS_ANALYSIS
#include "analysis/goal_evaluator.h"
#endif

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

namespace orvane {

class Clock;
class SqliteService;

#ifndef ORVANE_HAS_ANALYSIS
// How far one goal has come in its day or week (the analysis' evaluator fills it when the build has it).
struct GoalEvaluation {
    qint64 actualMinutes = 0;
    qint64 targetMinutes = 0;
    double progress = 0.0; // actual / target; 0 for a target below 1; not capped
    bool achieved = false;
};
#endif

using GoalEvaluations = QHash<QString, GoalEvaluation>; // by goal id

// Evaluates every active goal for its window around a moment; a goal that cannot be evaluated is left out.
using GoalEvaluateAll = std::function<GoalEvaluations(const QDateTime& at)>;

// The analysis' goal evaluator over the store when this build has it; otherwise nothing is evaluated and
// every goal shows without progress.
GoalEvaluateAll storeGoalEvaluation(SqliteService& store, const Clock& clock);
bool goalEvaluationAvailable();

} // namespace orvane
