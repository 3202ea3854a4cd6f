#pragma once

#include <QColor>

namespace orvane {

// The colour scheme of one theme. The accent 0xFF2563EB is the primary colour of both.
struct ThemeColors {
    bool isDark = false;
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor surfaceContainer;
    QColor outline;
    QColor background;
    QColor onBackground;
    QColor pageBackground;
    QColor divider;
    QColor cardFill;
    QColor cardBorder;
    QColor appBarBackground;
    QColor appBarTitle;

    static ThemeColors light();
    static ThemeColors dark();
    static const ThemeColors& of(bool isDark);
};

} // namespace orvane
