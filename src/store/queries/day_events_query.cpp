#include "store/queries/day_events_query.h"

#include "store/sqlite_service.h"
#include "store/store_daos.h"

#include <algorithm>

namespace orvane {

DayEventsAnswer DayEventsQuestion::operator()(SqliteService& store) const
{
    return store.ask<DayEventsAnswer>(*this);
}

DayEventsAnswer DayEventsAnswer::ask(StoreDaos& daos, const Question& question)
{
    DayEventsAnswer answer;
    answer.events = daos.usageEvents.getUsageEventsForDate(question.day);
    std::stable_sort(answer.events.begin(), answer.events.end(),
                     [](const UsageEvent& a, const UsageEvent& b) { return a.startTime > b.startTime; });
    for (const UsageType& type : daos.usageTypes.getAllTypes())
        answer.typeIds.append(type.id);
    return answer;
}

} // namespace orvane
