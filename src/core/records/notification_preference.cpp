#include "core/records/notification_preference.h"

#include "core/records/field_readers.h"

#include <QStringList>

using namespace Qt::StringLiterals;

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
    p.focusReminderMinutes = fields::integerOr(row.value(u"focus_reminder_minutes"_s), 0);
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
        {u"daily_summary_enabled"_s, dailySummaryEnabled ? 1 : 0},
        {u"daily_summary_time"_s, dailySummaryTime},
        {u"goal_notify_enabled"_s, goalNotifyEnabled ? 1 : 0},
        {u"focus_reminder_enabled"_s, focusReminderEnabled ? 1 : 0},
        {u"focus_reminder_minutes"_s, focusReminderMinutes},
        {u"dnd_enabled"_s, dndEnabled ? 1 : 0},
        {u"dnd_start_time"_s, dndStartTime},
        {u"dnd_end_time"_s, dndEndTime},
        {u"email_digest_enabled"_s, emailDigestEnabled ? 1 : 0},
        {u"email_digest_frequency"_s, emailDigestFrequency},
    };
    if (id)
        map.insert(u"id"_s, *id);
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
