#pragma once

#include "core/per_generation.h"
#include "core/runs_under_way.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class ActivityBlockGenerator;
class AiCategorizer;
class AnalyticsSink;
class BackendClient;
class BackgroundSync;
class BoundStore;
class Clock;
class GoalAchievementTrigger;
class NotificationService;
class RemoteConfigSource;
class SecurityCheck;
class DatabaseWorker;

// What the tick works with; the optional services are read at each tick, as the start-up may add them later.
struct BackgroundTickDependencies {
    DatabaseWorker& store;
    const Clock& clock;
    BackendClient& client;
    NotificationService& notifications;
    AiCategorizer& categorizer;
    ActivityBlockGenerator& blocks;
    std::function<BackgroundSync*()> sync;
    std::function<RemoteConfigSource*()> remoteConfig;
    std::function<SecurityCheck*()> securityCheck;
    std::function<AnalyticsSink*()> analytics;
    std::function<void()> registerDevice; // unforced: at most hourly
    std::function<void()> refreshProfile;
    // False while another account signed in over the local data and its owner is not settled; empty: always true.
    std::function<bool()> ownerSettled;
};

// The periodic housekeeping after each periodic sync, in this order: remote configuration, AI categorisation,
// the time-zone offset, today's activity blocks and their cloud enrichment, the daily cloud report, yesterday's
// goal evaluation, the daily summary and goal notifications, device registration, the security check, the
// profile and an analytics event. Each step catches its own failures. While the local data's owner is not settled
// (another account signed in over it and the user has not answered), nothing of that data is read for the backend
// and nothing is written to the account: the client holds every such call, also one inside a step under way (see
// AccountHold), and the tick ends before the next step; the next tick does the rest. A tick works for the data as
// it was when it started: once that data is cleared, its writes and calls are refused and it ends before the next
// step (see DataGeneration).
class BackgroundTick final {
public:
    explicit BackgroundTick(BackgroundTickDependencies dependencies);
    ~BackgroundTick();

    QCoro::Task<> run();
    // Ends when no run is under way (at once when none is).
    QCoro::Task<> idle();

    static constexpr std::chrono::milliseconds kReportTimeout{90'000};

private:
    QCoro::Task<> runSteps();
    bool signedIn() const;
    bool ownerSettled() const;
    QString todayText() const;
    QCoro::Task<> syncTzOffset(BoundStore store);
    QCoro::Task<> enrichActivityBlocksCloud(BoundStore store);
    QCoro::Task<> triggerCloudReport(BoundStore store);
    QCoro::Task<> runGoalEvaluation();
    QCoro::Task<> checkNotificationTriggers(BoundStore store);

    BackgroundTickDependencies m_deps;
    // What the tick did once for the local data of one generation: the account that follows a clear gets its own.
    struct DoneForTheData {
        std::optional<int> tzOffset;            // written
        std::optional<QString> cloudReportDate; // requested
        std::optional<QDate> dailySummaryDay;   // its summary's time had come
    };

    std::unique_ptr<GoalAchievementTrigger> m_goalTrigger;
    PerGeneration<DoneForTheData> m_done;
    RunsUnderWay m_runs;
};

} // namespace orvane
