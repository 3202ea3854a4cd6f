#pragma once

#include "core/records/goal.h"
#include "store/queries/catalogue_query.h"
#include "store/queries/usage_rows.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class SqliteService;

// How far one goal has come in its day or week.
struct GoalEvaluation {
    qint64 actualMinutes = 0;
    qint64 targetMinutes = 0;
    double progress = 0.0; // actual / target; 0 for a target below 1; not capped
    bool achieved = false;
};

// Measures goals over their local day (midnight to midnight) or week (Monday midnight to the next), writes one
// record per goal and day and keeps the streaks. A day's streak step is applied once: evaluating the same day
// again rewrites its record but does not count it twice. Runs inside one database job (GoalEvaluator starts it);
// `now` stamps the records it creates.
class GoalEvaluationRun final {
public:
    GoalEvaluationRun(SqliteService& store, QDateTime now);
    ~GoalEvaluationRun();

    // Throws std::invalid_argument for a goal without id.
    GoalEvaluation evaluateGoal(const Goal& goal, const QDateTime& at);
    QHash<QString, GoalEvaluation> evaluateAllGoals(const QDateTime& at); // failures logged and left out
    // Evaluates the active goals for `day`, writing their records and streaks. With onlyUnrecorded, a goal that
    // already has a record of that day (evaluated before, here or on another device) is left alone, except a
    // manual goal, whose record is the user's own log and is what its evaluation reads.
    void runDailyEvaluation(const QDateTime& day, bool onlyUnrecorded = false);

private:
    // Totals of one window, read once for all goals of one evaluation run.
    struct WindowTotals {
        std::optional<QList<CatalogueEntry>> apps;
        std::optional<QList<CatalogueEntry>> sites;
        std::optional<QList<TypeUsage>> types;
        std::optional<qint64> total;
    };
    struct Cache;

    qint64 measureSeconds(const Goal& goal, qint64 start, qint64 end);
    void evaluateDay(const Goal& goal, const QDateTime& day);
    void updateStreak(const Goal& goal, bool achieved, const QDateTime& day);

    SqliteService& m_store;
    QDateTime m_now;
    std::unique_ptr<Cache> m_cache; // only while evaluateAllGoals or runDailyEvaluation runs
};

} // namespace orvane
