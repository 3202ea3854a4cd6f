#pragma once

#include "ui/pages/settings/appearance_state.h"

#include <QWidget>

class QComboBox;
class QAbstractButton;
class QVBoxLayout;

namespace orvane {

class SegmentedButton;

namespace settings {

// The "Appearance" section: theme, language, launch at login and the update check, one row each.
class AppearanceSection final : public QWidget {
    Q_OBJECT
public:
    AppearanceSection(ThemeModeNotifier& theme, LocaleNotifier& locale, LaunchAtLogin* launchAtLogin,
                      UpdateSource* updates, QString installedVersion, QWidget* parent = nullptr);

    AppearanceState& state() const { return *m_state; }
    SegmentedButton* themeChoice() const { return m_theme; }
    QComboBox* languageChoice() const { return m_language; }
    QWidget* launchSwitch() const { return m_launch; }
    QAbstractButton* updateRow() const { return m_updateRow; }
    QCoro::Task<> checkForUpdates();

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    AppearanceState* m_state;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    SegmentedButton* m_theme = nullptr;
    QComboBox* m_language = nullptr;
    QWidget* m_launch = nullptr;
    QAbstractButton* m_updateRow = nullptr;
};

} // namespace settings
} // namespace orvane
