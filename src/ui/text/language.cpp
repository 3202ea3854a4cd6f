#include "ui/text/language.h"

#include "core/locale_code.h"

#include <QLocale>

namespace orvane {
namespace {

Language g_activeLanguage = Language::English;

} // namespace

Language languageOfCode(const QString& code)
{
    return resolveLocaleCode(QLocale(code.trimmed())) == u"zh" ? Language::Chinese : Language::English;
}

Language resolveLanguage(const QString& overrideCode, const QStringList& systemLanguages)
{
    if (!overrideCode.trimmed().isEmpty())
        return languageOfCode(overrideCode);
    for (const QString& code : systemLanguages) {
        const QLocale::Language language = QLocale(code).language();
        if (language == QLocale::Chinese)
            return Language::Chinese;
        if (language == QLocale::English)
            return Language::English;
    }
    return Language::English;
}

Language activeLanguage()
{
    return g_activeLanguage;
}

void setActiveLanguage(Language language)
{
    g_activeLanguage = language;
}

bool isZh()
{
    return g_activeLanguage == Language::Chinese;
}

QLocale activeLocale()
{
    return isZh() ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace orvane
