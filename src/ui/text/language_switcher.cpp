#include "ui/text/language_switcher.h"

#include "core/app_log_service.h"
#include "ui/providers/locale_notifier.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

namespace orvane {

LanguageSwitcher::LanguageSwitcher(LocaleNotifier& locale, QStringList systemLanguages, QObject* parent)
    : QObject(parent), m_locale(locale), m_systemLanguages(std::move(systemLanguages))
{
    connect(&m_locale, &LocaleNotifier::changed, this, &LanguageSwitcher::apply);
    apply();
}

LanguageSwitcher::~LanguageSwitcher()
{
    if (m_qtTranslatorInstalled)
        QCoreApplication::removeTranslator(&m_qtTranslator);
}

void LanguageSwitcher::apply()
{
    const Language language = resolveLanguage(m_locale.locale().value_or(QString()), m_systemLanguages);
    const bool changed = language != activeLanguage();
    setActiveLanguage(language);
    const bool widgetsTold = updateQtTranslations(language);
    if (!changed)
        return;
    if (!widgetsTold && QCoreApplication::instance()) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
    emit languageChanged(language);
}

bool LanguageSwitcher::updateQtTranslations(Language language)
{
    const bool wanted = language == Language::Chinese;
    if (wanted == m_qtTranslatorInstalled)
        return false;
    if (!wanted) {
        QCoreApplication::removeTranslator(&m_qtTranslator);
        m_qtTranslatorInstalled = false;
        return true;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (m_qtTranslator.isEmpty() && !m_qtTranslator.load(u"qtbase_zh_CN"_s, folder)) {
        AppLogService::logSystem(u"Qt's Chinese texts not found"_s, {{u"folder"_s, folder}});
        return false;
    }
    m_qtTranslatorInstalled = QCoreApplication::installTranslator(&m_qtTranslator);
    return m_qtTranslatorInstalled;
}

} // namespace orvane
