#pragma once

#include <QtGlobal>

namespace orvane {

// The loopback port on which the browser extension finds the local WebSocket link; the extension has it built in.
inline constexpr quint16 kLocalWsPort = 19627;

} // namespace orvane
