#include "ui/style/theme_colors.h"

namespace orvane {
namespace {

constexpr QRgb kAccent = 0xFF2563EB; // a plain value: other files' constants may be made from it first

} // namespace

ThemeColors ThemeColors::light()
{
    ThemeColors c;
    c.isDark = false;
    c.primary = QColor::fromRgba(kAccent);
    c.onPrimary = Qt::white;
    c.secondary = QColor::fromRgba(0xFF575E71);
    c.onSecondary = Qt::white;
    c.error = QColor::fromRgba(0xFFBA1A1A);
    c.onError = Qt::white;
    c.surface = Qt::white;
    c.onSurface = QColor::fromRgba(0xFF1A1B20);
    c.onSurfaceVariant = QColor::fromRgba(0xFF44474F);
    c.surfaceContainer = QColor::fromRgba(0xFFF5F5F7);
    c.outline = QColor::fromRgba(0xFF74777F);
    c.background = Qt::white;
    c.onBackground = c.onSurface;
    c.pageBackground = Qt::white;
    c.divider = QColor::fromRgba(0xFFE5E5E5);
    c.cardFill = Qt::white;
    c.cardBorder = QColor::fromRgba(0xFFE5E5E5);
    c.appBarBackground = Qt::white;
    c.appBarTitle = QColor::fromRgba(0xDE000000); // black at 87 %
    return c;
}

ThemeColors ThemeColors::dark()
{
    ThemeColors c;
    c.isDark = true;
    c.primary = QColor::fromRgba(kAccent);
    c.onPrimary = Qt::white;
    c.secondary = QColor::fromRgba(0xFF64D2FF);
    c.onSecondary = Qt::black;
    c.error = QColor::fromRgba(0xFFCF6679);
    c.onError = Qt::black;
    c.surface = QColor::fromRgba(0xFF1E1E1E);
    c.onSurface = Qt::white;
    c.onSurfaceVariant = Qt::white; // the dark scheme gives none: on-surface stands in
    c.surfaceContainer = QColor::fromRgba(0xFF252526);
    c.outline = QColor::fromRgba(0xFF333333);
    c.background = QColor::fromRgba(0xFF121212);
    c.onBackground = Qt::white;
    c.pageBackground = QColor::fromRgba(0xFF1E1E1E);
    c.divider = QColor::fromRgba(0xFF333333);
    c.cardFill = QColor::fromRgba(0xFF252526);
    c.cardBorder = QColor::fromRgba(0xFF333333);
    c.appBarBackground = QColor::fromRgba(0xFF1E1E1E);
    c.appBarTitle = Qt::white;
    return c;
}

const ThemeColors& ThemeColors::of(bool isDark)
{
    static const ThemeColors lightColors = light();
    static const ThemeColors darkColors = dark();
    return isDark ? darkColors : lightColors;
}

} // namespace orvane
