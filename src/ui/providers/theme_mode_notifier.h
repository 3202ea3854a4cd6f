#pragma once

#include "ui/style/theme_mode.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

namespace orvane {

using namespace Qt::StringLiterals;

class DatabaseWorker;
struct SettingsAnswer;

// The theme mode chosen in the settings. Starts in system mode and loads the setting "theme_mode"
// ("system", "light" or "dark") in a job started when created; while that is empty, the older "is_light_theme"
// decides (default false: dark). The loaded mode is applied (and announced) when it arrives, unless a mode was
// chosen meanwhile. The setting is read again whenever the change bus names the settings table, so that a mode
// stored elsewhere (a sync from another device) takes effect too.
class ThemeModeNotifier final : public QObject {
    Q_OBJECT
public:
    static inline const QString kSettingKey = u"theme_mode"_s;
    static inline const QString kLegacyKey = u"is_light_theme"_s;

    explicit ThemeModeNotifier(DatabaseWorker& store, QObject* parent = nullptr);

    ThemeMode mode() const { return m_mode; }
    bool isLoaded() const { return m_loaded; }
    // Resumes once the stored mode was read (or reading it failed), or when this notifier ends; at once when that
    // already happened.
    QCoro::Task<> waitUntilLoaded();

    // Takes effect at once, then stores it; a failing store keeps the new mode for this run and reaches
    // the awaiting caller.
    QCoro::Task<> setThemeMode(ThemeMode mode);
    // Light becomes dark; dark and system become light.
    QCoro::Task<> toggle();

    // The stored mode, read on the worker.
    static ThemeMode fromStored(const SettingsAnswer& settings);

signals:
    void changed();
    void loaded();

private:
    QCoro::Task<> load();

    DatabaseWorker& m_store;
    ThemeMode m_mode = ThemeMode::System;
    bool m_loaded = false;
    quint64 m_choices = 0; // modes set here, so that a read that started before one is not applied
};

} // namespace orvane
