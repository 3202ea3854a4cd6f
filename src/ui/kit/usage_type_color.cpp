#include "ui/kit/usage_type_color.h"

namespace orvane {

QColor parseUsageTypeColor(const std::optional<QString>& text, const QColor& fallback)
{
    if (!text)
        return fallback;
    const QStringView digits = text->startsWith(u'#') ? QStringView(*text).mid(1) : QStringView(*text);
    if (digits.size() != 6 && digits.size() != 8)
        return fallback;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return fallback;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return fallback;
    return QColor::fromRgba(digits.size() == 6 ? (0xFF000000u | value) : value);
}

} // namespace orvane
