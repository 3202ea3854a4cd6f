#pragma once

#include "ui/style/theme_colors.h"
#include "ui/style/theme_mode.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace orvane {

// The light and dark themes as Qt sees them: palette, font and style sheet, applied to the whole
// application. Widgets read their colours from the palette (Window = page, Base = surface,
// AlternateBase = surface container, Mid = divider, Highlight = accent, PlaceholderText = muted text) and
// their shapes from the style sheet's object names and properties.
struct AppTheme final {
    AppTheme() = delete;

    static void apply(QApplication& app, ThemeMode mode);
    static void apply(QApplication& app, bool dark);
    // Makes the sheet in force again on the next turn of the event loop: a widget took a tone, a tint or a fill
    // the sheet had no rule for (typography.h).
    static void refreshLater();

    // Whether the platform's own palette is dark; read once, before our palette replaces it.
    static bool systemPrefersDark();
    static bool resolveDark(ThemeMode mode)
    {
        return mode == ThemeMode::System ? systemPrefersDark() : mode == ThemeMode::Dark;
    }

    static QPalette palette(const ThemeColors& colors);
    static QString styleSheet(const ThemeColors& colors);
    static QFont font();
};

} // namespace orvane
