#include "platform/win32/win32_url_launcher.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

namespace orvane {

void Win32UrlLauncher::launch(const QString& address, std::function<void(bool opened)> done)
{
    const std::wstring target = address.toStdWString();
    // Values above 32 mean success; anything else is an error code.
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    done(reinterpret_cast<std::intptr_t>(result) > 32);
}

} // namespace orvane
