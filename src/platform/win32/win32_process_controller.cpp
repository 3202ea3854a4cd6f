#include "platform/win32/win32_process_controller.h"

#include <windows.h>

#include <cwctype>
#include <string_view>
#include <vector>

namespace orvane {

namespace {

constexpr DWORD kTaskkillTimeoutMs = 10000;

} // namespace

int Win32ProcessController::closeApplication(const QString& executableName)
{
    const std::wstring image = imageName(executableName.toStdWString());
    return !image.empty() && runTaskkill(image) ? 1 : 0;
}

std::wstring Win32ProcessController::imageName(const std::wstring& executableName)
{
    const std::size_t first = executableName.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    const std::size_t last = executableName.find_last_not_of(L" \t\r\n");
    std::wstring name = executableName.substr(first, last - first + 1);
    for (wchar_t& c : name) {
        if (c < 0x20 || std::wstring_view(L"*?\"<>|/\\:").find(c) != std::wstring_view::npos)
            return {}; // taskkill would read "*" as every image of the user
        c = static_cast<wchar_t>(std::towlower(c));
    }
    if (name.size() < 4 || name.compare(name.size() - 4, 4, L".exe") != 0)
        name += L".exe";
    return name == L".exe" ? std::wstring() : name;
}

bool Win32ProcessController::runTaskkill(const std::wstring& imageName)
{
    // The full path, so that no taskkill.exe elsewhere on the search path is started.
    wchar_t systemDir[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(systemDir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    const std::wstring program = std::wstring(systemDir, length) + L"\\taskkill.exe";
    std::wstring commandLine = L"\"" + program + L"\" /IM \"" + imageName + L"\" /F";
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    DWORD exitCode = 1;
    const bool finished = WaitForSingleObject(process.hProcess, kTaskkillTimeoutMs) == WAIT_OBJECT_0;
    const bool succeeded = finished && GetExitCodeProcess(process.hProcess, &exitCode) && exitCode == 0;
    CloseHandle(process.hProcess);
    return succeeded;
}

} // namespace orvane
