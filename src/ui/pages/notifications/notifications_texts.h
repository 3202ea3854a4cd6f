#pragma once

#include "ui/text/bi.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace orvane::text {

constexpr Bi kNotificationsTitle{u"Notifications", u"通知"};
constexpr Bi kMarkAllRead{u"Mark All Read", u"全部已读"};
constexpr Bi kFilter{u"Filter", u"筛选"};
constexpr Bi kNotificationFilterAll{u"All", u"全部"};
constexpr Bi kDailySummary{u"Daily Summary", u"每日摘要"};
constexpr Bi kGoalAchieved{u"Goal Achieved", u"目标达成"};
constexpr Bi kFocusReminder{u"Focus Reminder", u"专注提醒"};
constexpr Bi kNoNotifications{u"No notifications", u"暂无通知"};
constexpr Bi kJustNow{u"Just now", u"刚刚"};
constexpr Bi kBack{u"Back", u"返回"};
constexpr Bi kNotificationsLoadFailed{u"Notifications could not be loaded", u"无法加载通知"};
constexpr Bi kNotificationDeleteFailed{u"Could not delete the notification: ", u"无法删除通知："};
constexpr Bi kMarkReadFailed{u"Could not mark as read: ", u"无法标为已读："};

inline QString minutesAgo(qint64 n)
{
    return isZh() ? QString::number(n) + QString::fromUtf16(u"分钟前") : QString::number(n) + u"m ago"_s;
}
inline QString hoursAgo(qint64 n)
{
    return isZh() ? QString::number(n) + QString::fromUtf16(u"小时前") : QString::number(n) + u"h ago"_s;
}
inline QString daysAgo(qint64 n)
{
    return isZh() ? QString::number(n) + QString::fromUtf16(u"天前") : QString::number(n) + u"d ago"_s;
}

} // namespace orvane::text
