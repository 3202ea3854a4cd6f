#include "platform/win32/win32_foreground.h"

#include "platform/win32/win32_version_info.h"

#include <windows.h>
#include <psapi.h>

#include <cwctype>
#include <memory>
#include <vector>

namespace orvane::win32 {

namespace {

constexpr DWORD kQueryAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ; // 0x410
constexpr DWORD kImagePathUnits = 32768;
constexpr DWORD kModulePathUnits = 260;

struct ProcessHandleCloser {
    void operator()(HANDLE process) const { CloseHandle(process); }
};

struct ChildSearch {
    DWORD framePid = 0;
    HWND child = nullptr;
};

BOOL CALLBACK findChildOfOtherProcess(HWND child, LPARAM cell)
{
    auto* search = reinterpret_cast<ChildSearch*>(cell);
    DWORD pid = 0;
    GetWindowThreadProcessId(child, &pid);
    if (pid != 0 && pid != search->framePid) {
        search->child = child;
        return FALSE;
    }
    return TRUE;
}

std::wstring windowTitle(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, buffer.data(), length + 1);
    return std::wstring(buffer.data());
}

// A store application's frame belongs to a host process; the application itself owns a child window.
DWORD owningProcess(HWND window, DWORD pid)
{
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    if (std::wstring(className) != L"ApplicationFrameWindow")
        return pid;
    ChildSearch search{pid, nullptr};
    EnumChildWindows(window, findChildOfOtherProcess, reinterpret_cast<LPARAM>(&search));
    if (!search.child)
        return pid;
    DWORD childPid = 0;
    GetWindowThreadProcessId(search.child, &childPid);
    return childPid;
}

std::optional<std::wstring> imagePath(HANDLE process)
{
    std::vector<wchar_t> buffer(kImagePathUnits, L'\0');
    DWORD size = kImagePathUnits;
    if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size))
        return std::wstring(buffer.data(), size);

    HMODULE module = nullptr;
    DWORD needed = 0;
    if (!K32EnumProcessModules(process, &module, sizeof module, &needed))
        return std::nullopt;
    std::vector<wchar_t> modulePath(kModulePathUnits, L'\0');
    const DWORD length = K32GetModuleFileNameExW(process, module, modulePath.data(), kModulePathUnits);
    if (length == 0)
        return std::nullopt;
    return std::wstring(modulePath.data(), length);
}

bool isBlank(const std::wstring& text)
{
    for (const wchar_t c : text) {
        if (!std::iswspace(c))
            return false;
    }
    return true;
}

} // namespace

std::wstring basenameNoExt(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(c));
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, L".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::optional<ForegroundWindow> ForegroundReader::read()
{
    const HWND window = GetForegroundWindow();
    if (!window)
        return std::nullopt;

    ForegroundWindow result;
    result.title = windowTitle(window);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == 0)
        return result;
    pid = owningProcess(window, pid);
    result.processId = pid;

    const std::unique_ptr<void, ProcessHandleCloser> process(OpenProcess(kQueryAccess, FALSE, pid));
    if (!process)
        return result; // elevated or gone: the title is all we have
    result.executablePath = imagePath(process.get());
    if (result.executablePath)
        result.appName = resolveAppName(*result.executablePath);
    return result;
}

std::wstring ForegroundReader::resolveAppName(const std::wstring& path)
{
    if (const auto cached = m_appNameCache.find(path); cached != m_appNameCache.end())
        return cached->second;
    std::optional<std::wstring> description;
    try {
        description = fileDescription(path);
    } catch (...) {
        // an unreadable version resource leaves the base name
    }
    std::wstring name = description && !isBlank(*description) ? *description : basenameNoExt(path);
    m_appNameCache.emplace(path, name);
    return name;
}

} // namespace orvane::win32
