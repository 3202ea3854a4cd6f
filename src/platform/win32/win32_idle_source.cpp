#include "platform/win32/win32_idle_source.h"

#include <windows.h>

#include <string>

using namespace Qt::StringLiterals;

namespace orvane {

Win32IdleSource::Win32IdleSource()
    : m_failures(u"IdleDetector: Failed to get idle seconds"_s)
{
}

std::optional<int> Win32IdleSource::idleSeconds()
{
    LASTINPUTINFO input{};
    input.cbSize = sizeof input;
    if (!GetLastInputInfo(&input)) {
        m_failures.failed(
            QString::fromStdWString(L"GetLastInputInfo failed with error " + std::to_wstring(GetLastError())));
        return std::nullopt;
    }
    m_failures.succeeded();
    const DWORD elapsedMs = GetTickCount() - input.dwTime; // both wrap after 49.7 days; the difference does not
    return static_cast<int>(elapsedMs / 1000);
}

} // namespace orvane
