#include "ui/pages/settings/appearance_section.h"

#include "core/spawn.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/settings_texts.h"
#include "ui/pages/settings/settings_widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::settings {

using namespace Qt::StringLiterals;
namespace tx = page_text;

namespace {

constexpr std::array<ThemeMode, 3> kThemeOrder{ThemeMode::Dark, ThemeMode::Light, ThemeMode::System};

const char* themeIconPath(ThemeMode mode)
{
    return mode == ThemeMode::System ? icon_path::kBrightness : nullptr;
}

QLabel* themeIcon(ThemeMode mode, const QColor& color, int size, QWidget* parent)
{
    if (mode == ThemeMode::System)
        return iconLabel(themeIconPath(mode), color, size, parent);
    return iconLabel(mode == ThemeMode::Dark ? IconName::DarkMode : IconName::LightMode, color, size, parent);
}

// A row of a leading icon, a title (with an optional subtitle) and something at the right.
QHBoxLayout* leadRow(QWidget* icon, QVBoxLayout* texts)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    return row;
}

} // namespace

AppearanceSection::AppearanceSection(ThemeModeNotifier& theme, LocaleNotifier& locale, LaunchAtLogin* launchAtLogin,
                                     UpdateSource* updates, QString installedVersion, QWidget* parent)
    : QWidget(parent)
    , m_state(new AppearanceState(theme, locale, launchAtLogin, updates, std::move(installedVersion), this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &AppearanceState::changed, this, &AppearanceSection::render, Qt::QueuedConnection);
    m_state->loadLaunchAtLogin();
    render();
}

QCoro::Task<> AppearanceSection::checkForUpdates()
{
    QPointer self(this);
    const AppearanceState::CheckOutcome outcome = co_await m_state->checkForUpdates();
    if (!self)
        co_return;
    if (outcome == AppearanceState::CheckOutcome::UpToDate)
        SnackBar::show(this, {t(tx::kAlreadyUpToDate)});
    else if (outcome == AppearanceState::CheckOutcome::Unavailable)
        SnackBar::show(this, {t(tx::kUpdateCheckUnavailable), SnackMessage::Kind::Warning});
}

void AppearanceSection::render()
{
    delete m_content;
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QColor grey = greyText(*this);
    const QColor iconColor = palette().color(QPalette::WindowText);

    // Theme: the icon of the mode in force and a three-way choice under the title.
    const ThemeMode mode = m_state->themeMode();
    auto* themeTexts = new QVBoxLayout;
    themeTexts->setSpacing(8);
    themeTexts->addWidget(plainLabel(t(tx::kTheme), m_content, {.style = TextStyle::Body}));
    m_theme = new SegmentedButton({t(tx::kDark), t(tx::kLight), t(tx::kSystem)}, m_content);
    m_theme->setAccessibleName(t(tx::kTheme));
    for (int i = 0; i < 3; ++i) {
        m_theme->segment(i)->setIcon(kThemeOrder[i] == ThemeMode::System
                                         ? pathIcon(icon_path::kBrightness, iconColor, 16)
                                         : QIcon(renderIcon(kThemeOrder[i] == ThemeMode::Dark ? IconName::DarkMode
                                                                                              : IconName::LightMode,
                                                            iconColor, 16, 2.0)));
    }
    m_theme->setCurrentIndex(static_cast<int>(std::ranges::find(kThemeOrder, mode) - kThemeOrder.begin()));
    connect(m_theme, &SegmentedButton::currentChanged, this, [this](int index) {
        m_state->setThemeMode(kThemeOrder[index]);
    });
    themeTexts->addWidget(m_theme, 0, Qt::AlignLeft);
    column->addLayout(leadRow(themeIcon(mode, iconColor, 22, m_content), themeTexts));

    // Language.
    auto* languageTexts = new QVBoxLayout;
    languageTexts->addWidget(plainLabel(t(tx::kLanguage), m_content, {.style = TextStyle::Body}));
    auto* languageRow = leadRow(iconLabel(icon_path::kLanguage, iconColor, 22, m_content), languageTexts);
    m_language = new QComboBox(m_content);
    m_language->setAccessibleName(t(tx::kLanguage));
    m_language->addItem(t(tx::kFollowSystem), u"system"_s);
    m_language->addItem(u"中文"_s, u"zh"_s);
    m_language->addItem(u"English"_s, u"en"_s);
    m_language->setCurrentIndex(std::max(0, m_language->findData(m_state->languageChoice())));
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        m_state->setLanguageChoice(m_language->itemData(index).toString());
    });
    languageRow->addWidget(m_language, 0, Qt::AlignVCenter);
    column->addLayout(languageRow);

    // Launch at login.
    auto* launch = new SwitchRow(t(tx::kLaunchAtStartup), t(tx::kLaunchAtStartupSubtitle), m_state->launchAtLogin(),
                                 m_content, icon_path::kPower);
    m_launch = launch->toggle();
    connect(launch, &SwitchRow::toggled, this, [this](bool on) { m_state->setLaunchAtLogin(on); });
    column->addWidget(launch);

    // Update check: the whole row is the button.
    m_updateRow = new RowButton(t(tx::kCheckForUpdates), m_content);
    m_updateRow->setEnabled(!m_state->isChecking());
    auto* updateTexts = new QVBoxLayout;
    updateTexts->setSpacing(2);
    updateTexts->addWidget(plainLabel(t(tx::kCheckForUpdates), m_updateRow, {.style = TextStyle::Body}));
    if (!m_state->installedVersion().isEmpty())
        updateTexts->addWidget(
            plainLabel(tx::currentVersion(m_state->installedVersion()), m_updateRow, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
    auto* updateRow = leadRow(iconLabel(IconName::SystemUpdate, iconColor, 22, m_updateRow), updateTexts);
    if (m_state->isChecking()) {
        auto* spinner = new BusySpinner(18, m_updateRow);
        updateRow->addWidget(spinner, 0, Qt::AlignVCenter);
    } else {
        updateRow->addWidget(iconLabel(icon_path::kChevronRight, grey, 20, m_updateRow), 0, Qt::AlignVCenter);
    }
    m_updateRow->setLayout(updateRow);
    connect(m_updateRow, &QAbstractButton::clicked, this, [this] {
        spawn(checkForUpdates(), u"checkForUpdates"_s);
    });
    column->addWidget(m_updateRow);
}

void AppearanceSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Deferred: the change may come from inside one of this section's own handlers.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        QMetaObject::invokeMethod(this, &AppearanceSection::render, Qt::QueuedConnection);
}

} // namespace orvane::settings
