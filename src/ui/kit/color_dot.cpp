#include "ui/kit/color_dot.h"

#include <QPainter>

namespace orvane {

ColorDot::ColorDot(const QColor& color, int diameter, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(diameter, diameter);
}

ColorDot::ColorDot(ColorRole role, int diameter, QWidget* parent) : QWidget(parent), m_role(role)
{
    setFixedSize(diameter, diameter);
}

QColor ColorDot::color() const
{
    return m_role ? themeColor(*m_role) : m_color;
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawEllipse(rect());
}

} // namespace orvane
