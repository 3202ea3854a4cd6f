#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace orvane {

// Text wrapped into at most a number of lines of a given width, the last line cut with an ellipsis when
// text remains; "\n" starts a new line. Painters use it for labels with a line limit.
//
//     const auto lines = TextLines::layout(title, font, 120, 2);
//     if (lines) for (const QString& line : lines->lines) …
struct TextLines {
    QStringList lines;
    double width = 0;  // of the widest line
    double height = 0; // lines × the font's line height

    // None when the lines would be taller than `maxHeight` (or the width leaves no room).
    static std::optional<TextLines> layout(const QString& text, const QFont& font, double width, int maxLines,
                                           double maxHeight = std::numeric_limits<double>::max(),
                                           const QString& ellipsis = QStringLiteral("…"));
};

} // namespace orvane
