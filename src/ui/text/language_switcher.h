#pragma once

#include "ui/text/language.h"

#include <QObject>
#include <QStringList>
#include <QTranslator>

namespace orvane {

class LocaleNotifier;

// Keeps the active language in step with the language setting: resolves it against the system's
// preferred languages, loads Qt's own Chinese texts for built-in dialogs while Chinese is active, and
// sends every widget a LanguageChange event so that it shows its texts again.
class LanguageSwitcher final : public QObject {
    Q_OBJECT
public:
    LanguageSwitcher(LocaleNotifier& locale, QStringList systemLanguages, QObject* parent = nullptr);
    ~LanguageSwitcher() override;

    Language language() const { return activeLanguage(); }

signals:
    void languageChanged(orvane::Language language);

private:
    void apply();
    bool updateQtTranslations(Language language); // true when Qt already told the widgets

    LocaleNotifier& m_locale;
    QStringList m_systemLanguages;
    QTranslator m_qtTranslator;
    bool m_qtTranslatorInstalled = false;
};

} // namespace orvane
