#include "store/queries/insights_period_query.h"

#include "store/store_daos.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kTopApps = 10;

// Usage over the range from one grouped read, so that the types, their applications, the largest applications
// and the total all agree with each other.
void readRangeUsage(StoreDaos& daos, const InsightsPeriodQuestion& question, InsightsPeriodAnswer& period)
{
    period.taskSeconds = daos.taskSessions.getTotalDuration(question.categoryId, question.start, question.end);
    const UsageRange usage{question.start, question.end, question.deviceIds, std::nullopt};
    const QList<QVariantMap> rows = daos.usageQueries.getSoftwareHierarchy(usage);
    // Rows come largest first within a type.
    period.types = usageRows::byType(rows, u"category"_s, kTopApps, false);
    QList<QString> appOrder;
    QHash<QString, qint64> appSeconds;
    for (const QVariantMap& row : rows) {
        const QString app = usageRows::text(row, u"app_name"_s);
        if (!appSeconds.contains(app))
            appOrder.append(app);
        appSeconds[app] += usageRows::number(row, u"total"_s);
    }
    period.totalUsageSeconds = usageRows::secondsOf(period.types);
    usageRows::sortLargestFirst(period.types);
    for (const QString& app : appOrder)
        period.apps.append({app, appSeconds.value(app)});
    usageRows::sortLargestFirst(period.apps);
    period.apps = period.apps.mid(0, kTopApps);
}

// Usage during the task's closed sessions: every application.
void readTaskUsage(StoreDaos& daos, const InsightsPeriodQuestion& question, InsightsPeriodAnswer& period)
{
    const QList<TaskPeriod>& periods = *period.taskPeriods;
    const TaskPeriodFilter during{periods, question.deviceIds, {}};
    period.totalUsageSeconds = daos.usageQueries.getTotalDurationForTaskPeriods(during);
    for (const TaskPeriod& session : periods)
        period.taskSeconds += session.durationSeconds;
    for (const QVariantMap& row : daos.usageQueries.getBreakdownByTypeForTaskPeriods(during)) {
        TypeUsage group{usageRows::text(row, u"type"_s), usageRows::number(row, u"total"_s), {}};
        if (!group.type.isEmpty()) {
            const TaskPeriodFilter ofType{periods, question.deviceIds, group.type};
            group.apps = usageRows::apps(daos.usageQueries.getBreakdownByAppForTaskPeriods(ofType));
        }
        period.types.append(std::move(group));
    }
    period.apps = usageRows::apps(daos.usageQueries.getBreakdownByAppForTaskPeriods(during));
}

// Per active task, the usage during its sessions by type, from one pass over all their sessions.
QList<TaskUsage> readTaskBreakdown(StoreDaos& daos, const InsightsPeriodQuestion& question, const QList<Tasks>& active)
{
    if (active.isEmpty())
        return {};
    const QHash<QString, QList<QVariantMap>> appsPerTask =
        daos.usageQueries.getBreakdownByAppPerTask(question.start, question.end, question.deviceIds);
    QList<TaskUsage> result;
    for (const Tasks& task : active) {
        const auto rows = appsPerTask.constFind(task.id.value_or(QString()));
        if (rows == appsPerTask.cend())
            continue;
        TaskUsage usage{*task.id, task.title, 0, usageRows::byType(*rows, u"type"_s)};
        usage.seconds = usageRows::secondsOf(usage.types);
        if (usage.seconds == 0)
            continue;
        for (TypeUsage& type : usage.types)
            usageRows::sortLargestFirst(type.apps);
        usageRows::sortLargestFirst(usage.types);
        result.append(std::move(usage));
    }
    usageRows::sortLargestFirst(result);
    return result;
}

} // namespace

InsightsPeriodAnswer InsightsPeriodAnswer::ask(StoreDaos& daos, const Question& question)
{
    InsightsPeriodAnswer period;
    const UsageRange usage{question.start, question.end, question.deviceIds, std::nullopt};
    period.idleSeconds = daos.usageQueries.getIdleTotalDuration(usage);
    if (question.taskId) {
        period.taskPeriods = daos.taskSessions.getTaskTimePeriods(question.start, question.end, *question.taskId);
        readTaskUsage(daos, question, period);
    } else {
        if (question.trendBoundaries.size() >= 2) {
            period.trendSeconds = daos.usageQueries.getTotalsByBuckets({0, 0, question.deviceIds, std::nullopt},
                                                                       question.trendBoundaries);
        } else {
            for (const QVariantMap& row : daos.usageQueries.getDailyTrend(usage))
                period.trendIntervals.append(
                    {usageRows::number(row, u"start_time"_s), usageRows::number(row, u"duration_seconds"_s)});
        }
        readRangeUsage(daos, question, period);
    }

    const QStringList activeIds = daos.taskSessions.getActiveTaskIds(question.start, question.end);
    const QSet<QString> activeSet(activeIds.begin(), activeIds.end());
    QList<Tasks> active;
    for (const Tasks& task : daos.tasks.getTasksByType(u"todo"_s, std::nullopt)) {
        if (activeSet.contains(task.id.value_or(QString())))
            active.append(task);
    }
    for (const Tasks& task : active) {
        if (!question.categoryId || task.parentId == question.categoryId)
            period.activeTasks.append(task);
    }
    period.categoryTasks = daos.tasks.getTasksByType(u"category"_s, std::nullopt);
    period.tasks = readTaskBreakdown(daos, question, active);
    return period;
}

} // namespace orvane
