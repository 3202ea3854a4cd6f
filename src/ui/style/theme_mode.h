#pragma once

namespace orvane {

// Which theme the interface uses: the platform's, or always light or dark.
enum class ThemeMode { System, Light, Dark };

} // namespace orvane
