#pragma once

#include <QString>
#include <QtGlobal>

namespace orvane {

// The one place that decides how this build names its platform: the "platform" value stored on usage events and
// devices, and the prefix of the device id.
#ifdef Q_OS_WIN
inline const QString kPlatformValue = QStringLiteral("windows");
inline const QString kDeviceIdPrefix = QStringLiteral("win");
#else
inline const QString kPlatformValue = QStringLiteral("linux");
inline const QString kDeviceIdPrefix = QStringLiteral("linux");
#endif

} // namespace orvane
