#include "platform/win32/win32_launch_at_login.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kApprovedKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr const wchar_t* kValueName = L"Orvane";
constexpr BYTE kApprovedEnabled[12] = {0x02}; // first byte even: enabled; odd: switched off by the user

[[noreturn]] void fail(const char* what, LSTATUS status)
{
    throw std::runtime_error(std::string("Launch at login: ") + what + " (error " + std::to_string(status) + ")");
}

void deleteValue(const wchar_t* key)
{
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, kValueName);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        fail("cannot remove the start-up entry", status);
}

} // namespace

Win32LaunchAtLogin::Win32LaunchAtLogin(std::wstring executablePath)
    : m_executablePath(std::move(executablePath))
{
}

std::wstring Win32LaunchAtLogin::currentExecutablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// Quoted, so that a path with spaces can never start another program ("C:\Program.exe").
std::wstring Win32LaunchAtLogin::commandLine() const
{
    return L"\"" + m_executablePath + L"\" --minimized";
}

void Win32LaunchAtLogin::enable()
{
    if (m_executablePath.empty())
        throw std::runtime_error("Launch at login: the application's path is unknown");
    const std::wstring data = commandLine();
    LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, data.c_str(),
                                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        fail("cannot write the Run entry", status);
    status = RegSetKeyValueW(HKEY_CURRENT_USER, kApprovedKey, kValueName, REG_BINARY, kApprovedEnabled,
                             sizeof kApprovedEnabled);
    if (status != ERROR_SUCCESS)
        fail("cannot mark the start-up entry as approved", status);
}

void Win32LaunchAtLogin::disable()
{
    deleteValue(kRunKey);
    deleteValue(kApprovedKey);
}

bool Win32LaunchAtLogin::isEnabled() const
{
    if (m_executablePath.empty())
        return false;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, nullptr, nullptr, &bytes)
        != ERROR_SUCCESS)
        return false;
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, nullptr, data.data(), &bytes)
        != ERROR_SUCCESS
        || std::wstring(data.data()) != commandLine())
        return false;

    BYTE approved[64] = {};
    DWORD approvedBytes = sizeof approved;
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, kValueName, RRF_RT_REG_BINARY, nullptr,
                                        approved, &approvedBytes);
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    return status == ERROR_SUCCESS && approvedBytes > 0 && (approved[0] & 1) == 0;
}

} // namespace orvane
