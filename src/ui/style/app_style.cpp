#include "ui/style/app_style.h"

#include "ui/style/theme_colors.h"

#include <QPainter>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace orvane {

void CardDecoration::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    const qreal inset = borderWidth / 2.0;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

QString CardDecoration::styleSheet(const QString& selector) const
{
    return u"%1 { background-color: %2; border: %3px solid %4; border-radius: %5px; }"_s
        .arg(selector, fill.name(QColor::HexArgb), QString::number(borderWidth), border.name(QColor::HexArgb),
             QString::number(radius));
}

const std::array<QColor, 8>& AppStyle::categoryPalette()
{
    static const std::array<QColor, 8> palette{
        QColor::fromRgba(0xFF10B981), QColor::fromRgba(0xFFF59E0B), QColor::fromRgba(0xFF3B82F6),
        QColor::fromRgba(0xFFEC4899), QColor::fromRgba(0xFF8B5CF6), QColor::fromRgba(0xFFEF4444),
        QColor::fromRgba(0xFF06B6D4), QColor::fromRgba(0xFFF97316),
    };
    return palette;
}

QColor AppStyle::getColorForCategory(const QString& name)
{
    if (name.isEmpty())
        return QColor::fromRgba(0xFF9E9E9E);
    quint64 sum = 0;
    for (const QChar unit : name)
        sum += unit.unicode();
    const auto& palette = categoryPalette();
    return palette[sum % palette.size()];
}

CardDecoration AppStyle::cardDecoration(bool dark)
{
    const ThemeColors& colors = ThemeColors::of(dark);
    return CardDecoration{colors.cardFill, colors.cardBorder};
}

CardDecoration AppStyle::cardDecoration(const QWidget& context)
{
    return cardDecoration(isDark(context));
}

const ThemeColors& AppStyle::colors(const QWidget& context)
{
    return ThemeColors::of(isDark(context));
}

bool AppStyle::isDark(const QWidget& context)
{
    return context.palette().color(QPalette::Window).lightness() < 128;
}

} // namespace orvane
