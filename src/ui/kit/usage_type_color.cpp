#include "ui/kit/usage_type_color.h"

namespace orvane {

QColor parseUsageTypeColor(const std::optional<QString>& text)
{
    const QColor fallback = QColor::fromRgba(0x809E9E9Eu);
    if (!text)
        return fallback;
    QString digits = *text;
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    if (digits.size() != 6 && digits.size() != 8)
        return fallback;
    for (const QChar c : std::as_const(digits)) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return fallback;
    }
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgba(digits.size() == 6 ? (0xFF000000u | value) : value);
}

} // namespace orvane
