#include "store/queries/insights_load_query.h"

#include "store/sqlite_service.h"
#include "store/store_daos.h"

namespace orvane {

InsightsLoadAnswer InsightsLoadQuestion::operator()(SqliteService& store) const
{
    return store.ask<InsightsLoadAnswer>(*this);
}

InsightsLoadAnswer InsightsLoadAnswer::ask(StoreDaos& daos, const Question& question)
{
    InsightsLoadAnswer answer;
    answer.devices = question.knownDevices ? *question.knownDevices : daos.usageQueries.getDeviceOverviews();
    if (question.day)
        answer.day = InsightsDayAnswer::ask(daos, *question.day);
    if (question.period) {
        InsightsPeriodQuestion period = *question.period;
        if (question.deviceName) {
            period.deviceIds.clear();
            for (const DeviceOverview& device : answer.devices) {
                if (device.name == *question.deviceName)
                    period.deviceIds.append(device.deviceId);
            }
        }
        answer.period = InsightsPeriodAnswer::ask(daos, period);
    }
    return answer;
}

} // namespace orvane
