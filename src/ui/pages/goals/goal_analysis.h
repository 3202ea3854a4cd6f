#pragma once

#ifdef ORVANE_HAS_GOAL_ANALYSIS
#include "analysis/goal_advisor.h"
#include "analysis/goal_evaluator.h"
#endif

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvane {

class AppContext;
class Clock;
class SqliteService;

#ifndef ORVANE_HAS_GOAL_ANALYSIS
// How far one goal has come in its day or week (the analysis' evaluator fills it when the build has it).
struct GoalEvaluation {
    qint64 actualMinutes = 0;
    qint64 targetMinutes = 0;
    double progress = 0.0; // actual / target; 0 for a target below 1; not capped
    bool achieved = false;
};

// One goal proposed by the AI (the analysis' goal advisor makes them when the build has it).
struct GoalSuggestion {
    QString title;
    std::optional<QString> description;
    QString targetType = QStringLiteral("increase");
    QString metricType = QStringLiteral("total");
    std::optional<QString> metricKey;
    qint64 targetMinutes = 60;
    QString period = QStringLiteral("daily");
    QString reason;
};
#endif

using GoalEvaluations = QHash<QString, GoalEvaluation>; // by goal id

// Evaluates every active goal for its window around a moment; a goal that cannot be evaluated is left out.
using GoalEvaluateAll = std::function<GoalEvaluations(const QDateTime& at)>;
// Asks the AI for goals fitting the last week's use; an empty list when there is nothing to suggest.
using GoalSuggestionSource = std::function<QCoro::Task<QList<GoalSuggestion>>()>;

// The analysis' goal evaluator over the store when this build has it; otherwise nothing is evaluated and
// every goal shows without progress.
GoalEvaluateAll storeGoalEvaluation(SqliteService& store, const Clock& clock);
bool goalEvaluationAvailable();

// The analysis' goal advisor over the app's backend client (read when asked: signed out or fully local, there
// is nothing to suggest); no source at all when this build has no analysis.
GoalSuggestionSource appGoalSuggestions(AppContext& context);

} // namespace orvane
