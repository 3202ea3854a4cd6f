#pragma once

#include "platform/executable_name.h"

#include <QString>

#include <optional>

namespace orvane {

// The key that usage of an application is recorded under: the executable's base name, else the
// application name, else the window title, else "unknown".
QString pickAppKey(const std::optional<QString>& appName, const std::optional<QString>& executablePath,
                   const QString& windowTitle);

// The form of limit-rule keys: trimmed, lower-case, without a final ".exe" or ".app" and without a leading
// "www."; empty for an empty name.
std::optional<QString> normalizeLimitKey(const QString& name);

} // namespace orvane
