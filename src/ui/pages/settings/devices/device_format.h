#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane::device_format {

// "Just now" under 5 minutes (and for a time in the future), then "12m ago", "3h ago", "29d ago", and from 30
// days on the date as month/day/year without leading zeros; "Never" without a time.
QString lastActive(const std::optional<QDateTime>& lastActive, const QDateTime& now);

// "Windows", "macOS", "Android", "iOS", "Linux"; anything else "Unknown".
QString platformName(const QString& platform);

// The 24-unit icon path for the platform: a desktop for Windows and Linux, a laptop for macOS, phones for
// Android and iOS, and a generic devices icon otherwise.
const char* platformIcon(const QString& platform);

// A login time as "2025-03-07 09:05" in local time; "-" for none.
QString loginTime(qint64 loggedInAtMs);

} // namespace orvane::device_format
