#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace orvane {

// Reads the colour text of a usage type: an optional leading "#", then six hexadecimal digits (RRGGBB,
// opaque) or eight (AARRGGBB). Nothing, an empty text, another length or a non-hexadecimal digit give the
// caller's fallback.
//
//     const QColor dot = parseUsageTypeColor(type.color, QColor::fromRgba(0xFF9E9E9E));
QColor parseUsageTypeColor(const std::optional<QString>& text, const QColor& fallback);

} // namespace orvane
