#include "analysis/notification_triggers.h"

#include "analysis/notification_service.h"
#include "core/clock.h"
#include "store/bound_store.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace orvane {

DailySummaryTrigger::DailySummaryTrigger(DatabaseWorker& store, const Clock& clock, NotificationService& notifications)
    : m_store(store), m_clock(clock), m_notifications(notifications)
{
}

QCoro::Task<> DailySummaryTrigger::trigger(DataGeneration::Stamp forData)
{
    struct Today {
        bool enabled = false;
        qint64 seconds = 0;
        qint64 count = 0;
    };
    try {
        auto job = [date = m_clock.now().date()](SqliteService& store) {
            Today today;
            today.enabled = store.notifications().getPreferences().dailySummaryEnabled;
            if (!today.enabled)
                return today;
            for (const UsageEvent& event : store.usageEvents().getEventsForDate(date)) { // idle time included
                today.seconds += event.durationSeconds;
                ++today.count;
            }
            return today;
        };
        const BoundStore store(m_store, std::move(forData), u"daily summary"_s);
        const Today today = co_await store.run(std::move(job));
        if (!today.enabled || today.count == 0)
            co_return;
        const qint64 seconds = today.seconds;
        const QString body = u"今天屏幕使用 "_s + QString::number(seconds / 3600) + u"h "_s
            + QString::number(seconds % 3600 / 60) + u"m，共 "_s + QString::number(today.count) + u" 个应用活动。"_s;
        co_await m_notifications.showNotification(u"今日使用总结"_s, body, u"daily_summary"_s, store.stamp());
    } catch (const PastGenerationError&) {
        // refused: the day's data was cleared meanwhile (logged as such)
    } catch (const std::exception& e) {
        qInfo().noquote() << u"DailySummaryTrigger failed: "_s + QString::fromUtf8(e.what());
    }
}

GoalAchievementTrigger::GoalAchievementTrigger(const Clock& clock, NotificationService& notifications)
    : m_clock(clock), m_notifications(notifications)
{
}

QCoro::Task<> GoalAchievementTrigger::onGoalEvaluated(QString goalId, QString title, GoalEvaluation evaluation,
                                                      bool isDecrease, DataGeneration::Stamp evaluatedIn)
{
    try {
        if (!evaluation.achieved)
            co_return;
        const NotificationPreference preferences = co_await m_notifications.getPreferences();
        if (!preferences.goalNotifyEnabled)
            co_return;
        const QDateTime now = m_clock.now();
        Announced& announced = m_announced.of(evaluatedIn); // not held across an await: a clear may reset it
        if (now.date() != announced.day)
            announced = Announced{{}, now.date()};
        if (announced.goals.contains(goalId))
            co_return;
        if (isDecrease && now.time().hour() < 22)
            co_return;
        const QString body = u"\""_s + title + u"\" 已完成，继续保持！"_s;
        // The in-app row is stored before the desktop notification is shown; once stored, the goal counts as
        // announced even when the desktop notification fails. It is marked before the await so that a second
        // evaluation arriving meanwhile does not announce it again.
        announced.goals.insert(goalId);
        try {
            co_await m_notifications.showNotification(u"目标达成！"_s, body, u"goal_achieved"_s, evaluatedIn);
        } catch (const DesktopNotificationError&) {
            throw;
        } catch (...) {
            m_announced.of(evaluatedIn).goals.remove(goalId);
            throw;
        }
    } catch (const PastGenerationError&) {
        // refused: the goal's data was cleared meanwhile (logged as such)
    } catch (const std::exception& e) {
        qInfo().noquote() << u"GoalAchievementTrigger failed: "_s + QString::fromUtf8(e.what());
    }
}

} // namespace orvane
