#pragma once

#include <QColor>

namespace orvane {

// The greys of the day timeline and its hover card, and the colours that depend on the brightness.
struct TimelineColors final {
    TimelineColors() = delete;

    static QColor grey300() { return QColor::fromRgba(0xFFE0E0E0); }
    static QColor grey400() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor grey500() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor grey600() { return QColor::fromRgba(0xFF757575); }
    static QColor grey700() { return QColor::fromRgba(0xFF616161); }
    static QColor grey800() { return QColor::fromRgba(0xFF424242); }

    static QColor withAlpha(QColor color, double alpha)
    {
        color.setAlphaF(static_cast<float>(alpha));
        return color;
    }
    static QColor ruler(bool dark) { return dark ? grey400() : grey500(); }
    static QColor placeholderFill(bool dark) { return withAlpha(dark ? grey700() : grey300(), 0.3); }
    static QColor placeholderOutline(bool dark) { return dark ? grey500() : grey400(); }
    static QColor placeholderLabel(bool dark) { return dark ? grey300() : grey800(); }
    static QColor cardBorder(bool dark) { return dark ? grey700() : grey300(); }
    static QColor cardBackground(bool dark) { return dark ? QColor::fromRgba(0xFF2D2D2D) : QColor(Qt::white); }
    static QColor cardTitle(bool dark) { return dark ? QColor(Qt::white) : QColor::fromRgba(0xDD000000); }
};

} // namespace orvane
