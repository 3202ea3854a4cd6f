#pragma once

#include "ui/style/theme_mode.h"

#include <QObject>
#include <QString>

namespace orvane {

using namespace Qt::StringLiterals;

class SqliteService;

// The theme mode chosen in the settings. Starts in system mode and reads the setting "theme_mode"
// ("system", "light" or "dark"); while that is empty, the older "is_light_theme" decides (default false:
// dark).
class ThemeModeNotifier final : public QObject {
    Q_OBJECT
public:
    static inline const QString kSettingKey = u"theme_mode"_s;
    static inline const QString kLegacyKey = u"is_light_theme"_s;

    explicit ThemeModeNotifier(SqliteService& store, QObject* parent = nullptr);

    ThemeMode mode() const { return m_mode; }

    // Takes effect at once, then stores it; a failing store keeps the new mode for this run and reaches
    // the caller.
    void setThemeMode(ThemeMode mode);
    // Light becomes dark; dark and system become light.
    void toggle();

signals:
    void changed();

private:
    void load();

    SqliteService& m_store;
    ThemeMode m_mode = ThemeMode::System;
};

} // namespace orvane
