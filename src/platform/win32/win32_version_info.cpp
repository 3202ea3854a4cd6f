#include "platform/win32/win32_version_info.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace orvane::win32 {

namespace {

constexpr std::uint16_t kChinesePrc = 0x0804;
constexpr std::uint16_t kEnglishUs = 0x0409;

} // namespace

std::optional<Translation> chooseTranslation(const std::vector<Translation>& translations)
{
    std::optional<Translation> english;
    for (const Translation& translation : translations) {
        if (translation.language == kChinesePrc)
            return translation;
        if (translation.language == kEnglishUs)
            english = translation;
    }
    if (english)
        return english;
    if (translations.empty())
        return std::nullopt;
    return translations.front();
}

std::optional<std::wstring> fileDescription(const std::wstring& path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> buffer(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, buffer.data()))
        return std::nullopt;

    void* table = nullptr;
    UINT tableBytes = 0;
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", &table, &tableBytes) || tableBytes == 0)
        return std::nullopt;
    std::vector<Translation> translations(tableBytes / 4);
    for (std::size_t i = 0; i < translations.size(); ++i) {
        WORD pair[2];
        std::memcpy(pair, static_cast<const BYTE*>(table) + i * 4, sizeof pair);
        translations[i] = {pair[0], pair[1]};
    }
    const auto chosen = chooseTranslation(translations);
    if (!chosen)
        return std::nullopt;

    wchar_t subBlock[64];
    std::swprintf(subBlock, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", unsigned(chosen->language),
                  unsigned(chosen->codePage));
    void* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(buffer.data(), subBlock, &text, &length) || length == 0)
        return std::nullopt;
    return std::wstring(static_cast<const wchar_t*>(text));
}

} // namespace orvane::win32
