#include "core/locale_code.h"

using namespace Qt::StringLiterals;

namespace orvane {

QString resolveLocaleCode(const std::optional<QLocale>& locale)
{
    const QLocale effective = locale.value_or(QLocale::system());
    return QLocale::languageToCode(effective.language()).startsWith(u"zh"_s) ? u"zh"_s : u"en"_s;
}

} // namespace orvane
