#include "store/queries/goals_query.h"

#include "store/queries/catalogue_query.h"
#include "store/sqlite_service.h"
#include "store/store_daos.h"

using namespace Qt::StringLiterals;

namespace orvane {

GoalsListAnswer GoalsListQuestion::operator()(SqliteService& store) const
{
    return store.ask<GoalsListAnswer>(*this);
}

GoalsListAnswer GoalsListAnswer::ask(StoreDaos& daos, const Question&)
{
    return {daos.goals.getAllGoals(false)};
}

GoalRecordsAnswer GoalRecordsQuestion::operator()(SqliteService& store) const
{
    return store.ask<GoalRecordsAnswer>(*this);
}

GoalRecordsAnswer GoalRecordsAnswer::ask(StoreDaos& daos, const Question& question)
{
    return {daos.goals.getGoalRecords(question.goalId, question.today.addDays(-(question.days - 1)).startOfDay())};
}

GoalOptionsAnswer GoalOptionsQuestion::operator()(SqliteService& store) const
{
    return store.ask<GoalOptionsAnswer>(*this);
}

GoalOptionsAnswer GoalOptionsAnswer::ask(StoreDaos& daos, const Question& question)
{
    GoalOptionsAnswer answer;
    QList<MetricOption>& options = answer.options;
    if (question.categories) {
        for (const UsageType& type : daos.usageTypes.getAllTypes())
            options.append({type.id, type.label});
    } else if (question.metricType == u"app"_s) {
        const CatalogueAnswer catalogue = CatalogueAnswer::ask(daos, {});
        for (const CatalogueEntry& app : catalogue.apps)
            options.append({app.key, app.appName.isEmpty() ? app.key : app.appName});
        for (const CatalogueEntry& site : catalogue.sites)
            options.append({site.key, site.key});
    } else if (question.metricType == u"task"_s) {
        for (const Tasks& task : daos.tasks.getAllTasks()) {
            if (task.taskType != u"category"_s && task.id)
                options.append({*task.id, task.title});
        }
    }
    return answer;
}

} // namespace orvane
