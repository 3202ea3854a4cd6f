#pragma once

#include "ui/style/theme_mode.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

class LaunchAtLogin;
class LocaleNotifier;
class ThemeModeNotifier;
struct UpdateInfo;

namespace settings {

// Where the update check gets the remote configuration and how it offers an update.
class UpdateSource {
public:
    // The offered version and the address of its download, from a loaded remote configuration.
    struct Offer {
        QString latestVersion; // "1.0.0" when the configuration names none
        QString url;           // empty when there is none for this platform
    };

    virtual ~UpdateSource() = default;
    virtual QCoro::Task<> refresh() = 0;              // fetches the remote configuration again; never fails
    virtual std::optional<Offer> offer() const = 0;   // nothing while no configuration has been loaded
    virtual void openUpdateDialog(const UpdateInfo& update) = 0;
};

// The appearance section's state: theme and language through the shell's notifiers (which follow the stored
// settings, also when they change elsewhere), launch at login through the platform's facility, and the update
// check against the remote configuration.
class AppearanceState final : public QObject {
    Q_OBJECT
public:
    enum class CheckOutcome { UpToDate, UpdateOffered, Unavailable, Failed }; // Failed is only logged

    // launchAtLogin and updates may be null (no such facility in this build or test).
    AppearanceState(ThemeModeNotifier& theme, LocaleNotifier& locale, LaunchAtLogin* launchAtLogin,
                    UpdateSource* updates, QString installedVersion, QObject* parent = nullptr);

    ThemeMode themeMode() const;
    void setThemeMode(ThemeMode mode);
    QString languageChoice() const; // "system", "zh" or "en"
    void setLanguageChoice(const QString& choice);

    void loadLaunchAtLogin();
    bool launchAtLogin() const { return m_launchAtLogin; }
    void setLaunchAtLogin(bool on); // a failure is logged and keeps the previous position

    const QString& installedVersion() const { return m_version; }
    bool isChecking() const { return m_checking; }
    // Refreshes the configuration and compares; an offered update opens the update dialog. Without a loaded
    // configuration or a known installed version there is nothing to compare, which is said as such.
    QCoro::Task<CheckOutcome> checkForUpdates();

signals:
    void changed();

private:
    ThemeModeNotifier& m_theme;
    LocaleNotifier& m_locale;
    LaunchAtLogin* m_launch;
    UpdateSource* m_updates;
    QString m_version;
    bool m_launchAtLogin = false;
    bool m_checking = false;
};

} // namespace settings
} // namespace orvane
