#pragma once

#include "core/records/device_overview.h"
#include "store/queries/insights_day_query.h"
#include "store/queries/insights_period_query.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct InsightsLoadAnswer;

// One load of the insights page, read in one job: the device list, unless an earlier load read it (reading it
// walks every event), and either one day's figures or a period's. A period of one device name covers every
// device id that carries the name.
struct InsightsLoadQuestion {
    std::optional<InsightsDayQuestion> day{};
    std::optional<InsightsPeriodQuestion> period{}; // its deviceIds are filled in from deviceName
    std::optional<QString> deviceName{};            // the period's device; none for every device
    std::optional<QList<DeviceOverview>> knownDevices{};

    InsightsLoadAnswer operator()(SqliteService& store) const;
};

struct InsightsLoadAnswer {
    using Question = InsightsLoadQuestion;

    QList<DeviceOverview> devices; // as known or read, most recently active first
    std::optional<InsightsDayAnswer> day;
    std::optional<InsightsPeriodAnswer> period;

    static InsightsLoadAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
