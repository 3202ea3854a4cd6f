#include "analysis/notification_triggers.h"

#include "analysis/goal_evaluator.h"
#include "analysis/notification_service.h"
#include "core/clock.h"
#include "store/sqlite_service.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace orvane {

DailySummaryTrigger::DailySummaryTrigger(SqliteService& store, const Clock& clock, NotificationService& notifications)
    : m_store(store), m_clock(clock), m_notifications(notifications)
{
}

void DailySummaryTrigger::trigger()
{
    try {
        if (!m_notifications.getPreferences().dailySummaryEnabled)
            return;
        qint64 seconds = 0;
        qint64 count = 0;
        for (const UsageEvent& event : m_store.getUsageEventsForDate(m_clock.now().date())) {
            if (event.category == u"idle"_s)
                continue;
            seconds += event.durationSeconds;
            ++count;
        }
        if (count == 0)
            return;
        const QString body = u"今天屏幕使用 "_s + QString::number(seconds / 3600) + u"h "_s
            + QString::number(seconds % 3600 / 60) + u"m，共 "_s + QString::number(count) + u" 个应用活动。"_s;
        m_notifications.showNotification(u"今日使用总结"_s, body, u"daily_summary"_s);
    } catch (const std::exception& e) {
        qInfo().noquote() << u"DailySummaryTrigger failed: "_s + QString::fromUtf8(e.what());
    }
}

GoalAchievementTrigger::GoalAchievementTrigger(const Clock& clock, NotificationService& notifications)
    : m_clock(clock), m_notifications(notifications)
{
}

void GoalAchievementTrigger::onGoalEvaluated(const QString& goalId, const QString& title,
                                             const GoalEvaluation& evaluation, bool isDecrease)
{
    try {
        if (!m_notifications.getPreferences().goalNotifyEnabled)
            return;
        const QDateTime now = m_clock.now();
        if (now.date() != m_day) {
            m_notifiedToday.clear();
            m_day = now.date();
        }
        if (m_notifiedToday.contains(goalId))
            return;
        if (isDecrease && now.time().hour() < 22)
            return;
        if (!evaluation.achieved)
            return;
        const QString body = u"\""_s + title + u"\" 已完成，继续保持！"_s;
        // The in-app row is stored before the desktop notification is shown; once stored, the goal counts
        // as announced even when the desktop notification fails.
        try {
            m_notifications.showNotification(u"目标达成！"_s, body, u"goal_achieved"_s);
        } catch (const DesktopNotificationError&) {
            m_notifiedToday.insert(goalId);
            throw;
        }
        m_notifiedToday.insert(goalId);
    } catch (const std::exception& e) {
        qInfo().noquote() << u"GoalAchievementTrigger failed: "_s + QString::fromUtf8(e.what());
    }
}

} // namespace orvane
