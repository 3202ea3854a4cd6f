#include "ui/pages/settings/appearance_section.h"

#include "core/spawn.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/working_control.h"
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

QPixmap themePixmap(ThemeMode mode, const QColor& color, int size)
{
    if (mode == ThemeMode::System)
        return renderIconPath(icon_path::kBrightness, color, size, 2.0);
    return renderIconPixmap(mode == ThemeMode::Dark ? IconName::DarkMode : IconName::LightMode, color, size);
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
    m_layout->addWidget(m_content);
    build();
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

void AppearanceSection::build()
{
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    // Theme: the icon of the mode in force and a three-way choice under the title.
    auto* themeTexts = new QVBoxLayout;
    themeTexts->setSpacing(8);
    themeTexts->addWidget(m_themeTitle = plainLabel(QString(), m_content, {.style = TextStyle::Body}));
    m_theme = new SegmentedButton({QString(), QString(), QString()}, m_content);
    connect(m_theme, &SegmentedButton::currentChanged, this, [this](int index) {
        m_state->setThemeMode(kThemeOrder[index]);
    });
    themeTexts->addWidget(m_theme, 0, Qt::AlignLeft);
    m_themeIcon = new QLabel(m_content);
    column->addLayout(leadRow(m_themeIcon, themeTexts));

    // Language.
    auto* languageTexts = new QVBoxLayout;
    languageTexts->addWidget(m_languageTitle = plainLabel(QString(), m_content, {.style = TextStyle::Body}));
    m_languageIcon = new QLabel(m_content);
    auto* languageRow = leadRow(m_languageIcon, languageTexts);
    m_language = new QComboBox(m_content);
    m_language->setSizeAdjustPolicy(QComboBox::AdjustToContents); // "Follow System" is relabelled on a switch
    m_language->addItem(QString(), u"system"_s);
    m_language->addItem(u"中文"_s, u"zh"_s);
    m_language->addItem(u"English"_s, u"en"_s);
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        m_state->setLanguageChoice(m_language->itemData(index).toString());
    });
    languageRow->addWidget(m_language, 0, Qt::AlignVCenter);
    column->addLayout(languageRow);

    // Launch at login.
    m_launchRow = new SwitchRow(QString(), QString(), false, m_content, icon_path::kPower);
    m_launch = m_launchRow->toggle();
    connect(m_launchRow, &SwitchRow::toggled, this, [this](bool on) { m_state->setLaunchAtLogin(on); });
    column->addWidget(m_launchRow);

    // Update check: the whole row is the button.
    m_updateRow = new RowButton(QString(), m_content);
    auto* updateTexts = new QVBoxLayout;
    updateTexts->setSpacing(2);
    updateTexts->addWidget(m_updateTitle = plainLabel(QString(), m_updateRow, {.style = TextStyle::Body}));
    m_version = plainLabel(QString(), m_updateRow, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    updateTexts->addWidget(m_version);
    m_updateIcon = new QLabel(m_updateRow);
    auto* updateRow = leadRow(m_updateIcon, updateTexts);
    m_checking = new BusySpinner(18, m_updateRow);
    updateRow->addWidget(m_checking, 0, Qt::AlignVCenter);
    m_chevron = new QLabel(m_updateRow);
    updateRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_updateRow->setLayout(updateRow);
    connect(m_updateRow, &QAbstractButton::clicked, this, [this] {
        spawn(checkForUpdates(), u"checkForUpdates"_s);
    });
    column->addWidget(m_updateRow);
}

void AppearanceSection::render()
{
    const QColor grey = greyText(*this);
    const QColor iconColor = palette().color(QPalette::WindowText);
    const auto showIcon = [](QLabel* label, const QPixmap& icon) {
        label->setPixmap(icon);
        label->setFixedSize(icon.deviceIndependentSize().toSize());
    };

    const ThemeMode mode = m_state->themeMode();
    m_themeTitle->setText(t(tx::kTheme));
    m_theme->setAccessibleName(t(tx::kTheme));
    const std::array<Bi, 3> themeNames{tx::kDark, tx::kLight, tx::kSystem};
    for (int i = 0; i < 3; ++i) {
        m_theme->segment(i)->setText(t(themeNames[i]));
        m_theme->segment(i)->setIcon(QIcon(themePixmap(kThemeOrder[i], iconColor, 16)));
    }
    m_theme->setCurrentIndex(static_cast<int>(std::ranges::find(kThemeOrder, mode) - kThemeOrder.begin()));
    showIcon(m_themeIcon, themePixmap(mode, iconColor, 22));

    m_languageTitle->setText(t(tx::kLanguage));
    showIcon(m_languageIcon, renderIconPath(icon_path::kLanguage, iconColor, 22, 2.0));
    m_language->setAccessibleName(t(tx::kLanguage));
    m_language->setItemText(0, t(tx::kFollowSystem));
    // As wide as its present texts: a drop-down keeps the least width it measured first.
    m_language->setFixedWidth(m_language->sizeHint().width());
    m_language->setCurrentIndex(std::max(0, m_language->findData(m_state->languageChoice())));

    m_launchRow->setTexts(t(tx::kLaunchAtStartup), t(tx::kLaunchAtStartupSubtitle));
    m_launchRow->setOn(m_state->launchAtLogin());

    m_updateRow->setAccessibleName(t(tx::kCheckForUpdates));
    setWorking(*m_updateRow, m_state->isChecking());
    m_updateTitle->setText(t(tx::kCheckForUpdates));
    m_version->setText(tx::currentVersion(m_state->installedVersion()));
    m_version->setVisible(!m_state->installedVersion().isEmpty());
    showIcon(m_updateIcon, renderIconPixmap(IconName::SystemUpdate, iconColor, 22));
    m_checking->setVisible(m_state->isChecking());
    showIcon(m_chevron, renderIconPath(icon_path::kChevronRight, grey, 20, 2.0));
    m_chevron->setVisible(!m_state->isChecking());
}

void AppearanceSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Deferred: the change may come from inside one of this section's own handlers.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        QMetaObject::invokeMethod(this, &AppearanceSection::render, Qt::QueuedConnection);
}

} // namespace orvane::settings
