#include "ui/kit/icon_label.h"

#include <QLabel>

namespace orvane {

QLabel* iconLabel(IconName icon, const QColor& color, int size, QWidget* parent)
{
    return iconLabel(renderIconPixmap(icon, color, size), parent);
}

QLabel* iconLabel(const char* path, const QColor& color, int size, QWidget* parent)
{
    return iconLabel(renderIconPath(path, color, size, 2.0), parent);
}

QLabel* iconLabel(const QPixmap& icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icon);
    label->setFixedSize(icon.deviceIndependentSize().toSize());
    return label;
}

} // namespace orvane
