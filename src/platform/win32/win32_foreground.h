#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace orvane::win32 {

// What the Windows API tells of the window in front.
struct ForegroundWindow {
    std::optional<std::wstring> appName; // empty when the process could not be opened or its path read
    std::wstring title;
    std::optional<std::wstring> executablePath;
    unsigned long processId = 0;
};

// Reads the foreground window, the process that owns it (the hosted application for a store application's frame)
// and its executable, and names the executable by its FileDescription, else by its base name. Each path's name is
// resolved once and kept for the life of the reader.
class ForegroundReader final {
public:
    std::optional<ForegroundWindow> read();

private:
    std::wstring resolveAppName(const std::wstring& path);

    std::unordered_map<std::wstring, std::wstring> m_appNameCache;
};

// The last path component in lower case without a trailing ".exe".
std::wstring basenameNoExt(const std::wstring& path);

} // namespace orvane::win32
