#pragma once

#include "ui/style/theme_roles.h"

#include <QColor>

namespace orvane {

// The greys of the day timeline and its hover card, and the colours that depend on the brightness.
struct TimelineColors final {
    TimelineColors() = delete;

    static QColor grey300() { return themeColor(ColorRole::Neutral300, false); }
    static QColor grey400() { return themeColor(ColorRole::Neutral400, false); }
    static QColor grey500() { return themeColor(ColorRole::Neutral500, false); }
    static QColor grey600() { return themeColor(ColorRole::Neutral600, false); }
    static QColor grey700() { return themeColor(ColorRole::Neutral700, false); }
    static QColor grey800() { return themeColor(ColorRole::Neutral800, false); }

    static QColor withAlpha(QColor color, double alpha) { return withOpacity(color, alpha); }
    static QColor ruler(bool dark) { return dark ? grey400() : grey500(); }
    static QColor placeholderFill(bool dark) { return withAlpha(dark ? grey700() : grey300(), 0.3); }
    static QColor placeholderOutline(bool dark) { return dark ? grey500() : grey400(); }
    static QColor placeholderLabel(bool dark) { return dark ? grey300() : grey800(); }
    static QColor cardBorder(bool dark) { return dark ? grey700() : grey300(); }
    static QColor cardBackground(bool dark) { return themeColor(ColorRole::SurfaceRaised, dark); }
    static QColor cardTitle(bool dark) { return themeColor(ColorRole::TextStrong, dark); }
};

} // namespace orvane
