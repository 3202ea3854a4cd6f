#pragma once

#include "ui/pages/home/home_data_state.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace orvane {

class AppContext;
class HomeGoals;
class Clock;
class RecentValues;
class DatabaseWorker;
class ChangeBus;
class UsageAggregator;

// What the home page needs from the running application. The analysis steps are empty while those services
// are absent; the page then leaves out what depends on them.
struct HomeContext {
    DatabaseWorker& store;
    const Clock& clock;
    ChangeBus& bus;
    UsageAggregator& aggregator;
    bool& trackingPaused;                    // paused from the home page; lives as long as the process
    BlockRegenerator regenerateBlocks;       // rebuilds a past day's activity blocks
    std::function<QCoro::Task<>()> categorizeApps; // the AI categorisation of uncategorised applications
    std::function<void()> openReports;       // opens the AI reports page
    std::function<std::shared_ptr<HomeGoals>()> goals; // the goals and their progress, kept while the page lives
    CategoryColorSource categoryColors;      // the app's category colours; none: no category has its own colour
    RecentValues* recent = nullptr;          // what the page showed last, for its next visit; none: kept nowhere

    static HomeContext from(AppContext& app);
};

} // namespace orvane
