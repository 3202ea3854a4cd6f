#include "store/repositories/usage_total_repository.h"

#include "store/store_daos.h"

namespace orvane {

QList<DeviceOverview> UsageTotalRepository::getDeviceOverviews()
{
    return daos().usageQueries.getDeviceOverviews();
}

qint64 UsageTotalRepository::getTotalDuration(const UsageRange& range)
{
    return daos().usageQueries.getTotalDuration(range);
}

} // namespace orvane
