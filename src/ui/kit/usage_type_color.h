#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace orvane {

// Reads the stored colour text of a usage type, the one reading every view shares: the first "#", wherever it
// stands, is taken out; six hexadecimal digits then give an opaque colour (RRGGBB), eight a colour with its own
// alpha (AARRGGBB). Nothing, an empty text, another length or a non-hexadecimal digit give grey #9E9E9E at 50 %
// opacity.
//
//     const QColor dot = parseUsageTypeColor(type.color);
QColor parseUsageTypeColor(const std::optional<QString>& text);

} // namespace orvane
