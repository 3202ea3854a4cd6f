#pragma once

#include "analysis/goal_advisor.h"
#include "analysis/goal_evaluator.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace orvane {

class AppContext;
class Clock;
class SqliteService;

using GoalEvaluations = QHash<QString, GoalEvaluation>; // by goal id

// Evaluates every active goal for its window around a moment; a goal that cannot be evaluated is left out. It runs
// as a job on the database worker, with the store it is given. The goal views take it as a function so that
// tests can stand in for the evaluator.
using GoalEvaluateAll = std::function<GoalEvaluations(SqliteService& store, const QDateTime& at)>;
// Asks the AI for goals fitting the last week's use; an empty list when there is nothing to suggest.
using GoalSuggestionSource = std::function<QCoro::Task<QList<GoalSuggestion>>()>;

// The analysis' goal evaluator over the store.
GoalEvaluateAll storeGoalEvaluation();

// The analysis' goal advisor over the app's backend client, read when asked (without one, nothing to suggest).
GoalSuggestionSource appGoalSuggestions(AppContext& context);

} // namespace orvane
