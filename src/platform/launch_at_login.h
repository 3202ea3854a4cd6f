#pragma once

namespace orvane {

// Starts the application hidden ("--minimized") when the user signs in to the desktop.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;
    // Both throw std::runtime_error when the entry cannot be written or removed.
    virtual void enable() = 0;
    virtual void disable() = 0;
    // True only when the entry exists, starts exactly this executable and is not switched off by the desktop.
    virtual bool isEnabled() const = 0;
};

} // namespace orvane
