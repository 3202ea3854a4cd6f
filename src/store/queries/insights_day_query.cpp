#include "store/queries/insights_day_query.h"

#include "store/store_daos.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QList<TypeUsage> softwareDuring(StoreDaos& daos, const QList<TaskPeriod>& periods)
{
    QList<TypeUsage> software;
    for (const QVariantMap& row : daos.usageQueries.getBreakdownByTypeForTaskPeriods({periods, {}, {}})) {
        TypeUsage group{usageRows::text(row, u"type"_s), 0, {}};
        if (group.type.isEmpty())
            continue;
        group.apps = usageRows::apps(daos.usageQueries.getBreakdownByAppForTaskPeriods({periods, {}, group.type}));
        group.seconds = usageRows::secondsOf(group.apps);
        software.append(std::move(group));
    }
    return software;
}

// Rows of (parentId, category, taskId, taskName, total) grouped by their category's id in the order met.
QList<CategoryTime> byCategory(const QList<QVariantMap>& rows)
{
    QList<CategoryTime> categories;
    QHash<QString, qsizetype> index;
    for (const QVariantMap& row : rows) {
        const QString id = usageRows::text(row, u"parentId"_s);
        const qint64 seconds = usageRows::number(row, u"total"_s);
        auto found = index.constFind(id);
        if (found == index.cend()) {
            found = index.insert(id, categories.size());
            categories.append({id, usageRows::text(row, u"category"_s), 0, {}});
        }
        CategoryTime& category = categories[*found];
        category.seconds += seconds;
        category.tasks.append({usageRows::text(row, u"taskId"_s), usageRows::text(row, u"taskName"_s), seconds});
    }
    return categories;
}

} // namespace

InsightsDayAnswer InsightsDayAnswer::ask(StoreDaos& daos, const Question& question)
{
    InsightsDayAnswer day;
    if (question.taskId)
        day.taskPeriods = daos.taskSessions.getTaskTimePeriods(question.start, question.end, *question.taskId);
    else if (question.categoryId)
        day.taskPeriods = daos.taskSessions.getCategoryTimePeriods(*question.categoryId, question.start, question.end);
    day.events = daos.usageEvents.getUsageEventsForDate(question.day);
    for (const UsageType& type : daos.usageTypes.getAllTypes())
        day.usageTypeIds.append(type.id);

    if (day.taskPeriods.isEmpty()) {
        day.software = usageRows::byType(
            daos.usageQueries.getSoftwareHierarchy(UsageRange{question.start, question.end, {}, std::nullopt}),
            u"category"_s);
    } else {
        day.software = softwareDuring(daos, day.taskPeriods);
    }

    day.taskTime = byCategory(daos.taskSessions.getTaskHierarchy(question.start, question.end));
    QHash<QString, qint64> taskSeconds;
    for (const CategoryTime& category : day.taskTime) {
        for (const TaskTime& task : category.tasks)
            taskSeconds[task.taskId] += task.seconds;
    }
    for (Tasks task : daos.tasks.getTasksByType(u"todo"_s, std::nullopt)) {
        const auto seconds = taskSeconds.constFind(task.id.value_or(QString()));
        if (seconds == taskSeconds.cend())
            continue;
        task.actualDurationSeconds = *seconds;
        day.activeTasks.append(std::move(task));
    }
    return day;
}

} // namespace orvane
