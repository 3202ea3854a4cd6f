#pragma once

#include <QtGlobal>

namespace orvane {

// The edit time (updated_at) of rows a device makes for itself and the user has not changed since: the default
// categories and the first-run guide's answers. Their local change time is real, so that they go up to an account
// that has none of them; this edit time lies below every real edit, so that an account's own row replaces them at
// this device's first sync with it, and a real edit made anywhere replaces them.
inline constexpr qint64 kDeviceDefaultStamp = 1;

} // namespace orvane
