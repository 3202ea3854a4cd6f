#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::win32 {

// One entry of a version resource's translation table.
struct Translation {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
};

// Chinese (PRC) wins at once, else the last US English entry, else the first entry.
std::optional<Translation> chooseTranslation(const std::vector<Translation>& translations);

// The FileDescription of an executable's version resource; empty when it has none.
std::optional<std::wstring> fileDescription(const std::wstring& path);

} // namespace orvane::win32
