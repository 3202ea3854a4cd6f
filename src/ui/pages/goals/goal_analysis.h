#pragma once

#include "analysis/goal_advisor.h"
#include "analysis/goal_evaluation_query.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace orvane {

class AppContext;
class DatabaseWorker;

// Evaluates every active goal for its window around a moment; a goal that cannot be evaluated is left out. The
// goal views take it as a function so that tests can stand in for the evaluator.
using GoalEvaluateAll = std::function<QCoro::Task<GoalEvaluations>(DatabaseWorker& store, QDateTime at)>;
// Asks the AI for goals fitting the last week's use; an empty list when there is nothing to suggest.
using GoalSuggestionSource = std::function<QCoro::Task<QList<GoalSuggestion>>()>;
// Whether the AI can be asked now: it runs on the hosted backend, for a signed-in account only.
using AiAccountCheck = std::function<bool()>;

// The analysis' goal evaluation, asked of the worker (GoalEvaluationQuestion).
GoalEvaluateAll storeGoalEvaluation();

// The analysis' goal advisor over the app's backend client, read when asked (without one, nothing to suggest).
GoalSuggestionSource appGoalSuggestions(AppContext& context);
// Whether the app's backend client, read when asked, is signed in to an account.
AiAccountCheck appAiAccount(AppContext& context);

} // namespace orvane
