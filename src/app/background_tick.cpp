#include "app/background_tick.h"

#include "analysis/activity_block_generator.h"
#include "analysis/ai_categorizer.h"
#include "analysis/goal_evaluation_run.h"
#include "analysis/goal_evaluator.h"
#include "analysis/notification_service.h"
#include "analysis/notification_triggers.h"
#include "app/background_services.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/date_format.h"
#include "core/failure_log.h"
#include "store/bound_store.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// "HH:mm" of the daily summary; an hour that does not read is 21, a minute that does not read is 0.
std::pair<int, int> summaryTime(const QString& text)
{
    const QStringList parts = text.split(u':');
    bool ok = false;
    int hour = parts.value(0).toInt(&ok);
    if (!ok)
        hour = 21;
    int minute = parts.value(1).toInt(&ok);
    if (!ok)
        minute = 0;
    return {hour, minute};
}

} // namespace

BackgroundTick::BackgroundTick(BackgroundTickDependencies dependencies)
    : m_deps(std::move(dependencies)),
      m_goalTrigger(std::make_unique<GoalAchievementTrigger>(m_deps.clock, m_deps.notifications))
{
}

BackgroundTick::~BackgroundTick() = default;

bool BackgroundTick::signedIn() const
{
    return !m_deps.client.currentUserId().isEmpty();
}

bool BackgroundTick::ownerSettled() const
{
    return !m_deps.ownerSettled || m_deps.ownerSettled();
}

QString BackgroundTick::todayText() const
{
    return formatDate(m_deps.clock.now().date());
}

QCoro::Task<> BackgroundTick::run()
{
    const RunsUnderWay::Run counted = m_runs.start();
    co_await runSteps();
}

QCoro::Task<> BackgroundTick::idle()
{
    co_await m_runs.idle();
}

QCoro::Task<> BackgroundTick::runSteps()
{
    // The tick works for the data as it is now: once that data is cleared, the tick ends before its next step,
    // its own writes are refused and nothing it read goes out.
    const BoundStore store(m_deps.store, u"background tick"_s);
    const auto goesOn = [this, &store] { return ownerSettled() && store.isCurrent(); };
    if (!goesOn())
        co_return;
    RemoteConfigSource* config = m_deps.remoteConfig ? m_deps.remoteConfig() : nullptr;
    if (config) {
        try {
            co_await config->refresh();
        } catch (const std::exception&) {
            // a stale configuration serves until the next tick
        }
    }
    if (!goesOn())
        co_return;
    if (!config || !config->isLoaded() || config->isAiEnabled())
        co_await m_deps.categorizer.run();
    co_await syncTzOffset(store);
    if (!goesOn())
        co_return;
    co_await m_deps.blocks.generateForDate(m_deps.clock.now()); // the blocks carry the signed-in user's id
    if (!goesOn())
        co_return;
    co_await enrichActivityBlocksCloud(store);
    if (!goesOn())
        co_return;
    co_await triggerCloudReport(store);
    if (!goesOn())
        co_return;
    co_await runGoalEvaluation();
    if (!goesOn())
        co_return;
    co_await checkNotificationTriggers(store);
    if (!goesOn())
        co_return;
    if (m_deps.registerDevice)
        m_deps.registerDevice();
    if (SecurityCheck* check = m_deps.securityCheck ? m_deps.securityCheck() : nullptr)
        co_await check->checkAndExecute();
    if (m_deps.refreshProfile)
        m_deps.refreshProfile();
    if (AnalyticsSink* analytics = m_deps.analytics ? m_deps.analytics() : nullptr)
        analytics->trackSyncCompleted(12);
}

QCoro::Task<> BackgroundTick::syncTzOffset(BoundStore store)
{
    const int offset = m_deps.clock.now().offsetFromUtc() / 60; // truncated toward zero
    if (m_done.of(store.stamp()).tzOffset == offset)
        co_return;
    try {
        auto job = [offset](SqliteService& store) {
            store.settings().setString(u"tz_offset_minutes"_s, QString::number(offset));
        };
        co_await store.run(std::move(job));
        m_done.of(store.stamp()).tzOffset = offset;
    } catch (const std::exception&) {
        // tried again at the next tick
    }
}

QCoro::Task<> BackgroundTick::enrichActivityBlocksCloud(BoundStore store)
{
    if (!signedIn())
        co_return;
    const QString today = todayText();
    try {
        auto unenriched = [today](SqliteService& store) { return store.activityBlocks().getUnenrichedBlocks(today).isEmpty(); };
        if (co_await store.run(std::move(unenriched)))
            co_return;
        BackgroundSync* sync = m_deps.sync ? m_deps.sync() : nullptr;
        if (sync)
            co_await sync->uploadChanges(u"activity_blocks"_s);
        const QJsonObject body{{u"date"_s, today},
                               {u"tz_offset_minutes"_s, m_deps.clock.now().offsetFromUtc() / 60}};
        store.ensureCurrent(u"ai-enrich"_s);
        const FunctionResponse response = co_await m_deps.client.functions().invoke(u"ai-enrich"_s, body);
        if (response.status != 200) {
            AppLogService::add(u"Cloud AI enrichment failed"_s, u"AI"_s, {{u"status"_s, response.status}});
            co_return;
        }
        if (!response.data.isObject())
            throw std::runtime_error("ai-enrich answered something other than an object");
        const int enriched = response.data.toObject().value(u"enriched"_s).toInt(0);
        if (enriched <= 0)
            co_return;
        AppLogService::add(u"Cloud AI enrichment completed"_s, u"AI"_s,
                           {{u"date"_s, today}, {u"enriched"_s, enriched}});
        if (sync)
            co_await sync->downloadChanges(u"activity_blocks"_s);
    } catch (const AccountHeldError&) {
        // held back while the local data's owner is not settled: the next tick asks again
    } catch (const std::exception& e) {
        logWorkFailure(u"Cloud AI enrichment error"_s, u"AI"_s, e);
    }
}

QCoro::Task<> BackgroundTick::triggerCloudReport(BoundStore store)
{
    const QString today = todayText();
    if (!signedIn() || m_done.of(store.stamp()).cloudReportDate == today)
        co_return;
    try {
        const QJsonObject body{{u"type"_s, u"daily"_s}};
        store.ensureCurrent(u"generate-reports"_s);
        co_await m_deps.client.functions().invoke(u"generate-reports"_s, body, kReportTimeout);
        m_done.of(store.stamp()).cloudReportDate = today;
        store.ensureCurrent(u"ai_reports download"_s);
        if (BackgroundSync* sync = m_deps.sync ? m_deps.sync() : nullptr)
            co_await sync->downloadChanges(u"ai_reports"_s);
        AppLogService::add(u"Cloud report generation triggered"_s, u"AI"_s, {{u"date"_s, today}});
    } catch (const AccountHeldError&) {
        // held back while the local data's owner is not settled: the next tick asks again
    } catch (const std::exception& e) {
        logWorkFailure(u"Cloud report trigger error"_s, u"AI"_s, e);
    }
}

// Yesterday is the previous calendar day. Each goal is evaluated once for it: a goal that already has
// yesterday's record (evaluated earlier, or on another device) is left alone, whatever the other goals have.
QCoro::Task<> BackgroundTick::runGoalEvaluation()
{
    try {
        co_await GoalEvaluator(m_deps.store, m_deps.clock).runDailyEvaluation(m_deps.clock.now().addDays(-1), true);
    } catch (const std::exception&) {
        // the next tick tries again
    }
}

QCoro::Task<> BackgroundTick::checkNotificationTriggers(BoundStore store)
{
    try {
        const QDateTime now = m_deps.clock.now();
        const NotificationPreference preferences = co_await m_deps.notifications.getPreferences();
        if (preferences.dailySummaryEnabled) {
            const auto [hour, minute] = summaryTime(preferences.dailySummaryTime);
            const bool due = now.time().hour() > hour || (now.time().hour() == hour && now.time().minute() >= minute);
            if (due && m_done.of(store.stamp()).dailySummaryDay != now.date()) {
                m_done.of(store.stamp()).dailySummaryDay = now.date();
                co_await DailySummaryTrigger(m_deps.store, m_deps.clock, m_deps.notifications).trigger(store.stamp());
            }
        }
        if (preferences.goalNotifyEnabled) {
            // One snapshot: the goals and their evaluations read together.
            auto job = [now](SqliteService& store) {
                return std::pair(GoalEvaluationRun(store, now).evaluateAllGoals(now), store.goals().getAllGoals(true));
            };
            const auto [evaluations, goals] = co_await store.run(std::move(job));
            for (const Goal& goal : goals) {
                if (goal.id && evaluations.contains(*goal.id))
                    co_await m_goalTrigger->onGoalEvaluated(*goal.id, goal.title, evaluations.value(*goal.id),
                                                            goal.targetType == u"decrease"_s, store.stamp());
            }
        }
    } catch (const std::exception&) {
        // the remaining goals wait for the next tick
    }
}

} // namespace orvane
