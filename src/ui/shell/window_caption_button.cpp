#include "ui/shell/window_caption_button.h"

#include "ui/style/theme_roles.h"

#include <QPainter>

namespace orvane {

WindowCaptionButton::WindowCaptionButton(IconName icon, std::function<void()> action, bool isClose, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_isClose(isClose)
{
    setFixedWidth(46);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void WindowCaptionButton::setIconName(IconName icon)
{
    m_icon = icon;
    update();
}

void WindowCaptionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor iconColor = palette().color(QPalette::WindowText);
    if (m_hovered) {
        painter.fillRect(rect(), themeColor(m_isClose ? ColorRole::CloseHover : ColorRole::CaptionHover));
        if (m_isClose)
            iconColor = themeColor(ColorRole::OnAccent);
    }
    const QPixmap icon = renderIcon(m_icon, iconColor, 16, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - 16) / 2.0, (height() - 16) / 2.0), icon);
}

void WindowCaptionButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WindowCaptionButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace orvane
