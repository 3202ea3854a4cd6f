#pragma once

#include "ui/pages/settings/appearance_state.h"

#include <QWidget>

class QComboBox;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace orvane {

class BusySpinner;
class SegmentedButton;

namespace settings {

class SwitchRow;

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
    void build();
    void render(); // the state, the language and the theme's colours, into the rows made once

    AppearanceState* m_state;
    QVBoxLayout* m_layout;
    QWidget* m_content = new QWidget(this);
    QLabel* m_themeIcon = nullptr;
    QLabel* m_themeTitle = nullptr;
    SegmentedButton* m_theme = nullptr;
    QLabel* m_languageIcon = nullptr;
    QLabel* m_languageTitle = nullptr;
    QComboBox* m_language = nullptr;
    SwitchRow* m_launchRow = nullptr;
    QWidget* m_launch = nullptr;
    QAbstractButton* m_updateRow = nullptr;
    QLabel* m_updateTitle = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_updateIcon = nullptr;
    BusySpinner* m_checking = nullptr;
    QLabel* m_chevron = nullptr;
};

} // namespace settings
} // namespace orvane
