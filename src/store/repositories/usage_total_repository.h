#pragma once

#include "core/records/device_overview.h"
#include "store/repositories/store_repository.h"
#include "store/usage_range.h"

#include <QList>

namespace orvane {

// Usage totals (breakdowns and the catalogue are queries, src/store/queries); a range is [start, end) by start
// time.
class UsageTotalRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    QList<DeviceOverview> getDeviceOverviews();
    qint64 getTotalDuration(const UsageRange& range);
};

} // namespace orvane
