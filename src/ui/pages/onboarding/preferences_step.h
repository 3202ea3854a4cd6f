#pragma once

#include <QWidget>

class QLabel;

namespace orvane {

class ChoiceButton;
class LocaleNotifier;
class ThemeModeNotifier;

// The guide's first step: the interface language (follow the system, Chinese, English) and the theme (dark,
// light, follow the system). A choice takes effect at once for the whole interface and is stored.
class PreferencesStep final : public QWidget {
    Q_OBJECT
public:
    PreferencesStep(LocaleNotifier& locale, ThemeModeNotifier& theme, QWidget* parent = nullptr);

    enum LanguageChoice { FollowSystemLanguage, ChineseLanguage, EnglishLanguage };
    enum ThemeChoice { DarkTheme, LightTheme, SystemTheme };
    ChoiceButton* languageButton(LanguageChoice choice) const { return m_languages[choice]; }
    ChoiceButton* themeButton(ThemeChoice choice) const { return m_themes[choice]; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void chooseLanguage(LanguageChoice choice);
    void chooseTheme(ThemeChoice choice);
    void render();
    void retranslate();

    LocaleNotifier& m_locale;
    ThemeModeNotifier& m_theme;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_languageHeading;
    QLabel* m_themeHeading;
    ChoiceButton* m_languages[3];
    ChoiceButton* m_themes[3];
};

} // namespace orvane
