#include "ui/pages/settings/data/data_icons.h"

#include "ui/style/icons.h"

#include <QPainter>

namespace orvane::data_icons {

QIcon icon(const char* path, const QColor& color, int size)
{
    QColor pale = color;
    pale.setAlphaF(0.35);
    QIcon result;
    for (const qreal ratio : {1.0, 2.0}) {
        result.addPixmap(renderIconPath(path, color, size, ratio), QIcon::Normal);
        result.addPixmap(renderIconPath(path, pale, size, ratio), QIcon::Disabled);
    }
    return result;
}

QIcon editOffIcon(const QColor& color, int size)
{
    QPixmap pixmap = renderIconPath(kEdit, color, size, 2.0);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, size * 0.14, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2, 2), QPointF(size - 2, size - 2)); // logical units of the 2x pixmap
    painter.end();
    return QIcon(pixmap);
}

} // namespace orvane::data_icons
