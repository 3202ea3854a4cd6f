#include "store/queries/home_day_query.h"

#include "core/date_format.h"
#include "store/sqlite_service.h"
#include "store/store_daos.h"

#include <QSet>

#include <exception>

using namespace Qt::StringLiterals;

namespace orvane {

HomeDayAnswer HomeDayQuestion::operator()(SqliteService& store) const
{
    return store.ask<HomeDayAnswer>(*this);
}

DayBlocksAnswer DayBlocksQuestion::operator()(SqliteService& store) const
{
    return store.ask<DayBlocksAnswer>(*this);
}

DayBlocksAnswer DayBlocksAnswer::ask(StoreDaos& daos, const Question& question)
{
    return {daos.activityBlocks.getBlocksForDate(question.date)};
}

HomeDayAnswer HomeDayAnswer::ask(StoreDaos& daos, const Question& question)
{
    HomeDayAnswer answer;
    try {
        answer.categories = daos.tasks.getTasksByType(u"category"_s);
        answer.todos = daos.tasks.getTasksByType(u"todo"_s);
    } catch (const std::exception& e) {
        answer.tasksError = QString::fromUtf8(e.what());
        answer.categories.clear();
        answer.todos.clear();
    }
    answer.sessions = daos.taskSessions.getTaskSessionsForDate(question.day);
    answer.events = daos.usageEvents.getUsageEventsForDate(question.day);
    QSet<QString> devices;
    for (const UsageEvent& event : answer.events) {
        if (event.deviceId.isEmpty() || devices.contains(event.deviceId))
            continue;
        devices.insert(event.deviceId);
        const std::optional<QString> alias = daos.slugAliases.getAliasByKey(u"device:"_s + event.deviceId);
        if (alias && !alias->isEmpty())
            answer.deviceAliases.insert(event.deviceId, *alias);
    }
    answer.blocks = daos.activityBlocks.getBlocksForDate(formatDate(question.day));
    answer.newestEvent = daos.usageEvents.getMaxEventTimestampForDate(question.day);
    return answer;
}

} // namespace orvane
