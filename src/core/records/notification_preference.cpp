#include "core/records/notification_preference.h"

#include "core/records/field_readers.h"

#include <QStringList>

namespace orvane {

NotificationPreference NotificationPreference::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "NotificationPreference";
    const auto flagOf = [&row](const char* key) { return fields::flag(row.value(QLatin1String(key))); };
    const auto textOf = [&row](const char* key, const char* fallback) {
        return fields::optionalText(row, key, kRecord).value_or(QString::fromLatin1(fallback));
    };
    NotificationPreference p;
    p.id = fields::optionalText(row, "id", kRecord);
    p.dailySummaryEnabled = flagOf("daily_summary_enabled");
    p.dailySummaryTime = textOf("daily_summary_time", "21:00");
    p.goalNotifyEnabled = flagOf("goal_notify_enabled");
    p.focusReminderEnabled = flagOf("focus_reminder_enabled");
    p.focusReminderMinutes = fields::integerOr(row.value(QStringLiteral("focus_reminder_minutes")), 0);
    p.dndEnabled = flagOf("dnd_enabled");
    p.dndStartTime = textOf("dnd_start_time", "23:00");
    p.dndEndTime = textOf("dnd_end_time", "07:00");
    p.emailDigestEnabled = flagOf("email_digest_enabled");
    p.emailDigestFrequency = textOf("email_digest_frequency", "weekly");
    return p;
}

QVariantMap NotificationPreference::toMap() const
{
    QVariantMap map{
        {QStringLiteral("daily_summary_enabled"), dailySummaryEnabled ? 1 : 0},
        {QStringLiteral("daily_summary_time"), dailySummaryTime},
        {QStringLiteral("goal_notify_enabled"), goalNotifyEnabled ? 1 : 0},
        {QStringLiteral("focus_reminder_enabled"), focusReminderEnabled ? 1 : 0},
        {QStringLiteral("focus_reminder_minutes"), focusReminderMinutes},
        {QStringLiteral("dnd_enabled"), dndEnabled ? 1 : 0},
        {QStringLiteral("dnd_start_time"), dndStartTime},
        {QStringLiteral("dnd_end_time"), dndEndTime},
        {QStringLiteral("email_digest_enabled"), emailDigestEnabled ? 1 : 0},
        {QStringLiteral("email_digest_frequency"), emailDigestFrequency},
    };
    if (id)
        map.insert(QStringLiteral("id"), *id);
    return map;
}

int NotificationPreference::parseTimeToMinutes(const QString& time)
{
    const QStringList parts = time.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return 0;
    return parts.at(0).toInt() * 60 + parts.at(1).toInt(); // toInt gives 0 for an unreadable part
}

bool NotificationPreference::isInDndPeriod(const QDateTime& now) const
{
    if (!dndEnabled)
        return false;
    const QTime local = now.toLocalTime().time();
    const int minute = local.hour() * 60 + local.minute();
    const int start = parseTimeToMinutes(dndStartTime);
    const int end = parseTimeToMinutes(dndEndTime);
    if (end < start)
        return minute >= start || minute < end;
    return start <= minute && minute < end;
}

} // namespace orvane
