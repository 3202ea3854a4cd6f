#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace orvane {

// The two-language code of a locale: "zh" for Chinese in any script or region, "en" for every other language.
// Without a locale, the system locale decides.
QString resolveLocaleCode(const std::optional<QLocale>& locale = std::nullopt);

} // namespace orvane
