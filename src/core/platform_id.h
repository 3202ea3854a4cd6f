#pragma once

#include <QString>
#include <QtGlobal>

namespace orvane {

using namespace Qt::StringLiterals;

// The one place that decides how this build names its platform: the "platform" value stored on usage events and
// devices, and the prefix of the device id.
#ifdef Q_OS_WIN
inline const QString kPlatformValue = u"windows"_s;
inline const QString kDeviceIdPrefix = u"win"_s;
#else
inline const QString kPlatformValue = u"linux"_s;
inline const QString kDeviceIdPrefix = u"linux"_s;
#endif

} // namespace orvane
