#include "ui/pages/onboarding/preferences_step.h"

#include "core/failure_log.h"
#include "core/spawn.h"
#include "ui/pages/onboarding/choice_button.h"
#include "ui/pages/onboarding/onboarding_texts.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const ThemeMode kThemeOfChoice[] = {ThemeMode::Dark, ThemeMode::Light, ThemeMode::System};

// The language labels read the same in both interface languages.
QString languageLabel(int choice)
{
    switch (choice) {
    case PreferencesStep::ChineseLanguage:
        return u"中文"_s;
    case PreferencesStep::EnglishLanguage:
        return u"English"_s;
    default:
        return u"Follow System / 跟随系统"_s;
    }
}

// The choice is in force once `storing` started; this waits for it to be stored.
QCoro::Task<> storeChoice(const char* what, QCoro::Task<> storing)
{
    try {
        co_await std::move(storing);
    } catch (const std::exception& e) {
        // The choice stays in force for this run.
        logWorkFailure(u"Preference could not be stored"_s, u"system"_s, e,
                       {{u"preference"_s, QString::fromLatin1(what)}});
    }
}

} // namespace

PreferencesStep::PreferencesStep(LocaleNotifier& locale, ThemeModeNotifier& theme, QWidget* parent)
    : QWidget(parent)
    , m_locale(locale)
    , m_theme(theme)
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
    , m_languageHeading(new QLabel(this))
    , m_themeHeading(new QLabel(this))
{
    setTextStyle(*m_title, TextStyle::Display);
    setTone(*m_subtitle, ColorRole::TextMuted);
    setTextStyle(*m_languageHeading, TextStyle::Label);
    setTone(*m_languageHeading, ColorRole::TextMuted);
    setTextStyle(*m_themeHeading, TextStyle::Label);
    setTone(*m_themeHeading, ColorRole::TextMuted);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addSpacing(18);
    layout->addWidget(m_languageHeading);
    for (int choice = 0; choice < 3; ++choice) {
        m_languages[choice] = new ChoiceButton(this);
        m_languages[choice]->setMinimumHeight(48);
        connect(m_languages[choice], &QPushButton::clicked, this,
                [this, choice] { chooseLanguage(LanguageChoice(choice)); });
        layout->addWidget(m_languages[choice]);
    }
    layout->addSpacing(18);
    layout->addWidget(m_themeHeading);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    for (int choice = 0; choice < 3; ++choice) {
        m_themes[choice] = new ChoiceButton(this);
        m_themes[choice]->setMinimumHeight(64);
        m_themes[choice]->setObjectName(u"themeChoice"_s);
        connect(m_themes[choice], &QPushButton::clicked, this, [this, choice] { chooseTheme(ThemeChoice(choice)); });
        tiles->addWidget(m_themes[choice], 1);
    }
    layout->addLayout(tiles);
    layout->addStretch();

    connect(&m_locale, &LocaleNotifier::changed, this, &PreferencesStep::render);
    connect(&m_theme, &ThemeModeNotifier::changed, this, &PreferencesStep::render);
    retranslate();
}

void PreferencesStep::chooseLanguage(LanguageChoice choice)
{
    std::optional<QString> code;
    if (choice != FollowSystemLanguage)
        code = choice == ChineseLanguage ? u"zh"_s : u"en"_s;
    spawn(storeChoice("language", m_locale.setLocale(code)), u"onboarding_language"_s);
}

void PreferencesStep::chooseTheme(ThemeChoice choice)
{
    spawn(storeChoice("theme", m_theme.setThemeMode(kThemeOfChoice[choice])), u"onboarding_theme"_s);
}

void PreferencesStep::render()
{
    const std::optional<QString>& code = m_locale.locale();
    LanguageChoice language = FollowSystemLanguage;
    if (code && code->startsWith(QLatin1String("zh")))
        language = ChineseLanguage;
    else if (code && code->startsWith(QLatin1String("en")))
        language = EnglishLanguage;
    for (int choice = 0; choice < 3; ++choice) {
        m_languages[choice]->setChosen(choice == language);
        m_languages[choice]->setText(languageLabel(choice) +
                                     (choice == language ? u"    \u2713"_s : QString()));
        m_languages[choice]->setAccessibleName(languageLabel(choice));
        m_themes[choice]->setChosen(kThemeOfChoice[choice] == m_theme.mode());
    }
}

void PreferencesStep::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void PreferencesStep::retranslate()
{
    m_title->setText(t(onboardingtext::kPreferencesTitle));
    m_subtitle->setText(t(onboardingtext::kPreferencesSubtitle));
    m_languageHeading->setText(t(onboardingtext::kLanguageHeading));
    m_themeHeading->setText(t(onboardingtext::kThemeHeading));
    m_themes[DarkTheme]->setText(t(onboardingtext::kDark));
    m_themes[LightTheme]->setText(t(onboardingtext::kLight));
    m_themes[SystemTheme]->setText(t(onboardingtext::kFollowSystem));
    render();
}

} // namespace orvane
