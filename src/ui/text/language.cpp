#include "ui/text/language.h"

namespace orvane {
namespace {

Language g_activeLanguage = Language::English;

bool isLanguage(const QString& code, QLatin1StringView language)
{
    const QString lower = code.trimmed().toLower();
    return lower == language || lower.startsWith(language + u'_') || lower.startsWith(language + u'-');
}

} // namespace

Language languageOfCode(const QString& code)
{
    return isLanguage(code, QLatin1StringView("zh")) ? Language::Chinese : Language::English;
}

Language resolveLanguage(const QString& overrideCode, const QStringList& systemLanguages)
{
    if (!overrideCode.trimmed().isEmpty())
        return languageOfCode(overrideCode);
    for (const QString& code : systemLanguages) {
        if (isLanguage(code, QLatin1StringView("zh")))
            return Language::Chinese;
        if (isLanguage(code, QLatin1StringView("en")))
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

} // namespace orvane
