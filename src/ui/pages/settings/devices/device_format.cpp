#include "ui/pages/settings/devices/device_format.h"

#include "ui/pages/settings/account/account_icons.h"
#include "ui/pages/settings/devices/device_texts.h"

namespace orvane::device_format {

using namespace Qt::StringLiterals;

QString lastActive(const std::optional<QDateTime>& lastActive, const QDateTime& now)
{
    if (!lastActive)
        return t(text::devices::kNever);
    const qint64 seconds = lastActive->secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 5)
        return t(text::devices::kJustNow);
    if (hours < 1)
        return QString::number(minutes) + t(text::devices::kMinutesAgo);
    if (days < 1)
        return QString::number(hours) + t(text::devices::kHoursAgo);
    if (days < 30)
        return QString::number(days) + t(text::devices::kDaysAgo);
    const QDate date = lastActive->toLocalTime().date();
    return u"%1/%2/%3"_s.arg(date.month()).arg(date.day()).arg(date.year());
}

QString platformName(const QString& platform)
{
    if (platform == u"windows"_s)
        return u"Windows"_s;
    if (platform == u"macos"_s)
        return u"macOS"_s;
    if (platform == u"android"_s)
        return u"Android"_s;
    if (platform == u"ios"_s)
        return u"iOS"_s;
    if (platform == u"linux"_s)
        return u"Linux"_s;
    return t(text::devices::kUnknownPlatform);
}

const char* platformIcon(const QString& platform)
{
    if (platform == u"windows"_s || platform == u"linux"_s)
        return account_icons::kDesktop;
    if (platform == u"macos"_s)
        return account_icons::kLaptop;
    if (platform == u"android"_s)
        return account_icons::kAndroidPhone;
    if (platform == u"ios"_s)
        return account_icons::kIPhone;
    return account_icons::kDevices;
}

QString loginTime(qint64 loggedInAtMs)
{
    if (loggedInAtMs < 1)
        return u"-"_s;
    return QDateTime::fromMSecsSinceEpoch(loggedInAtMs).toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

} // namespace orvane::device_format
