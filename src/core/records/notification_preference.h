#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// The single row of notification preferences; the defaults are those of a fresh table.
struct NotificationPreference {
    std::optional<QString> id;
    bool dailySummaryEnabled = true;
    QString dailySummaryTime = u"21:00"_s;
    bool goalNotifyEnabled = true;
    bool focusReminderEnabled = false;
    qint64 focusReminderMinutes = 120;
    bool dndEnabled = false;
    QString dndStartTime = u"23:00"_s;
    QString dndEndTime = u"07:00"_s;
    bool emailDigestEnabled = false;
    QString emailDigestFrequency = u"weekly"_s;

    static NotificationPreference fromMap(const QVariantMap& row);
    QVariantMap toMap() const; // id only when set; booleans as 1 or 0

    // Whether `now` (local time) lies in the do-not-disturb window; a window may span midnight, and one whose
    // start equals its end is never active.
    bool isInDndPeriod(const QDateTime& now) const;
    // "HH:mm" as minutes of the day; anything but two parts gives 0, an unreadable part counts 0.
    static int parseTimeToMinutes(const QString& time);
};

} // namespace orvane
