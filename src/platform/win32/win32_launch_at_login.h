#pragma once

#include "platform/launch_at_login.h"

#include <string>

namespace orvane {

// Launch at login through the current user's Run key: the value "Orvane" holds the quoted executable path and
// "--minimized". The same name is marked enabled in Explorer's StartupApproved list, where the user can switch
// it off in the task manager.
class Win32LaunchAtLogin final : public LaunchAtLogin {
public:
    explicit Win32LaunchAtLogin(std::wstring executablePath);

    // The running executable's path; empty when it cannot be read.
    static std::wstring currentExecutablePath();

    void enable() override;
    void disable() override;
    bool isEnabled() const override;

private:
    std::wstring commandLine() const;

    std::wstring m_executablePath;
};

} // namespace orvane
