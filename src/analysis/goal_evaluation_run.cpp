#include "analysis/goal_evaluation_run.h"

#include "core/app_log_service.h"
#include "store/queries/catalogue_query.h"
#include "store/queries/usage_breakdown_query.h"
#include "store/sqlite_service.h"

#include <QScopeGuard>

#include <cmath>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

qint64 toMinutes(double seconds)
{
    return std::llround(seconds / 60.0); // halves away from zero
}

qint64 durationOfFirst(const QList<CatalogueEntry>& entries, const QString& key, bool& found)
{
    for (const CatalogueEntry& entry : entries) {
        if (entry.key == key) {
            found = true;
            return entry.seconds;
        }
    }
    return 0;
}

} // namespace

struct GoalEvaluationRun::Cache {
    std::map<std::pair<qint64, qint64>, WindowTotals> windows; // a new entry is built in place, never moved
};

GoalEvaluationRun::GoalEvaluationRun(SqliteService& store, QDateTime now) : m_store(store), m_now(std::move(now)) {}

GoalEvaluationRun::~GoalEvaluationRun() = default;

GoalEvaluation GoalEvaluationRun::evaluateGoal(const Goal& goal, const QDateTime& at)
{
    if (!goal.id)
        throw std::invalid_argument("Goal.id must not be null for evaluation");
    QDate first = at.toLocalTime().date();
    QDate afterLast = first.addDays(1);
    if (goal.isWeekly()) {
        first = first.addDays(1 - first.dayOfWeek());
        afterLast = first.addDays(7);
    }
    const qint64 start = first.startOfDay().toMSecsSinceEpoch();
    const qint64 end = afterLast.startOfDay().toMSecsSinceEpoch();

    GoalEvaluation result;
    if (goal.isManual()) {
        const auto record = m_store.goals().getGoalRecordForDate(*goal.id, at.toLocalTime().date());
        result.actualMinutes = record ? record->actualMinutes : 0;
    } else {
        result.actualMinutes = toMinutes(static_cast<double>(measureSeconds(goal, start, end)));
    }
    result.targetMinutes = goal.targetMinutes;
    result.progress = goal.targetMinutes >= 1
        ? static_cast<double>(result.actualMinutes) / static_cast<double>(goal.targetMinutes) : 0.0;
    result.achieved = goal.isIncrease() ? result.actualMinutes >= goal.targetMinutes
                                        : result.actualMinutes <= goal.targetMinutes;
    return result;
}

qint64 GoalEvaluationRun::measureSeconds(const Goal& goal, qint64 start, qint64 end)
{
    const QString& metric = goal.metricType;
    WindowTotals uncached;
    WindowTotals& totals = m_cache ? m_cache->windows[{start, end}] : uncached;
    if (metric == u"total"_s) {
        if (!totals.total)
            totals.total = m_store.usageTotals().getTotalDuration(UsageRange{start, end, {}, {}});
        return *totals.total;
    }
    if (!goal.metricKey)
        return 0;
    const QString key = *goal.metricKey;
    if (metric == u"category"_s) {
        if (!totals.types)
            totals.types = m_store.ask<UsageBreakdownAnswer>({UsageRange{start, end, {}, {}}, true, false}).types;
        const QStringList ids = key.split(u',');
        qint64 seconds = 0;
        for (const TypeUsage& type : *totals.types)
            if (ids.contains(type.type))
                seconds += type.seconds;
        return seconds;
    }
    if (metric == u"app"_s) {
        const CatalogueRange range{start, end, {}};
        if (!totals.apps)
            totals.apps = m_store.ask<CatalogueAnswer>({range, true, false}).apps;
        bool found = false;
        const qint64 seconds = durationOfFirst(*totals.apps, key, found);
        if (found)
            return seconds;
        if (!totals.sites)
            totals.sites = m_store.ask<CatalogueAnswer>({range, false, true}).sites;
        return durationOfFirst(*totals.sites, key, found);
    }
    if (metric == u"task"_s) {
        qint64 seconds = 0;
        for (const TaskPeriod& period : m_store.tasks().getTaskTimePeriods(start, end, key))
            seconds += period.durationSeconds;
        return seconds;
    }
    return 0;
}

QHash<QString, GoalEvaluation> GoalEvaluationRun::evaluateAllGoals(const QDateTime& at)
{
    m_cache = std::make_unique<Cache>(); // the window's totals are read once for all goals of this run
    const auto dropCache = qScopeGuard([this] { m_cache.reset(); });
    QHash<QString, GoalEvaluation> result;
    for (const Goal& goal : m_store.goals().getAllGoals(true)) {
        if (!goal.id)
            continue;
        try {
            result.insert(*goal.id, evaluateGoal(goal, at));
        } catch (const std::exception& e) {
            AppLogService::add(u"评估目标失败"_s, u"system"_s,
                               {{u"goalId"_s, *goal.id}, {u"error"_s, QString::fromUtf8(e.what())}});
        }
    }
    return result;
}

void GoalEvaluationRun::runDailyEvaluation(const QDateTime& day, bool onlyUnrecorded)
{
    m_cache = std::make_unique<Cache>(); // the window's totals are read once for all goals of this run
    const auto dropCache = qScopeGuard([this] { m_cache.reset(); });
    const QDate date = day.toLocalTime().date();
    for (const Goal& goal : m_store.goals().getAllGoals(true)) {
        if (!goal.id)
            continue;
        try {
            if (onlyUnrecorded && !goal.isManual() && m_store.goals().getGoalRecordForDate(*goal.id, date))
                continue;
            evaluateDay(goal, day);
        } catch (const std::exception& e) {
            AppLogService::add(u"每日评估失败"_s, u"system"_s,
                               {{u"goalId"_s, *goal.id}, {u"error"_s, QString::fromUtf8(e.what())}});
        }
    }
}

void GoalEvaluationRun::evaluateDay(const Goal& goal, const QDateTime& day)
{
    const QDate date = day.toLocalTime().date();
    const GoalEvaluation evaluation = evaluateGoal(goal, day);
    const auto existing = m_store.goals().getGoalRecordForDate(*goal.id, date);
    if (!existing) {
        GoalRecord record;
        record.goalId = *goal.id;
        record.date = date.startOfDay();
        record.actualMinutes = evaluation.actualMinutes;
        record.targetMinutes = evaluation.targetMinutes;
        record.isAchieved = evaluation.achieved;
        record.createdAt = m_now;
        m_store.goals().insertGoalRecord(record);
    } else if (existing->actualMinutes != evaluation.actualMinutes
               || existing->targetMinutes != evaluation.targetMinutes
               || existing->isAchieved != evaluation.achieved) {
        m_store.goals().updateGoalRecord(existing->copyWith(evaluation.actualMinutes, evaluation.targetMinutes,
                                                    evaluation.achieved));
    }
    updateStreak(goal, evaluation.achieved, day);
}

// An achieved day extends the streak once: a day already counted (its date is the last achieved one) is not
// counted again. A missed day breaks it. Nothing is written when nothing changes.
void GoalEvaluationRun::updateStreak(const Goal& goal, bool achieved, const QDateTime& day)
{
    qint64 current = goal.currentStreak;
    qint64 longest = goal.longestStreak;
    std::optional<QDateTime> lastAchieved = goal.lastAchievedAt;
    if (achieved) {
        const bool counted = lastAchieved && lastAchieved->toLocalTime().date() == day.toLocalTime().date();
        if (counted)
            return;
        current += 1;
        longest = std::max(longest, current);
        lastAchieved = day;
    } else {
        if (current == 0)
            return;
        current = 0;
    }
    m_store.goals().updateGoalStreak(*goal.id, current, longest, lastAchieved);
}

} // namespace orvane
