#include "ui/kit/icon_button.h"

#include "ui/kit/plain_tooltip.h"
#include "ui/kit/row_control_name.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace orvane {

IconButton::IconButton(IconName icon, int iconSize, const QString& tooltip, QWidget* parent)
    : QToolButton(parent), m_icon(icon), m_size(iconSize)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(iconSize, iconSize));
    setButtonSize(iconSize + 16);
    setToolTipText(tooltip);
    render();
}

void IconButton::setButtonSize(int side)
{
    setFixedSize(side, side);
}

void IconButton::setIconName(IconName icon)
{
    m_icon = icon;
    render();
}

void IconButton::setIconColor(const QColor& color)
{
    m_color = color;
    m_role.reset();
    render();
}

void IconButton::setIconRole(ColorRole role)
{
    m_role = role;
    render();
}

void IconButton::setToolTipText(const QString& tooltip)
{
    m_tooltip = tooltip;
    setToolTip(plainTooltip(tooltip));
    setAccessibleName(nameForRow(tooltip, m_rowItem));
}

void IconButton::setRowItem(const QString& item)
{
    m_rowItem = item;
    setAccessibleName(nameForRow(m_tooltip, m_rowItem));
}

void IconButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        render();
}

void IconButton::paintEvent(QPaintEvent* event)
{
    // The round hover, under the icon that the tool button draws.
    if (underMouse() && isEnabled()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(themeColor(ColorRole::Overlay), 0.1569));
        painter.drawEllipse(rect());
    }
    QToolButton::paintEvent(event);
}

void IconButton::render()
{
    const QColor color = m_role ? themeColor(*m_role) : m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    // A theme switch reaches the button as several palette and style changes: the icon is drawn again only when
    // what it shows has changed.
    const Rendered rendered{m_icon, color, m_size, devicePixelRatioF()};
    if (rendered == m_rendered)
        return;
    m_rendered = rendered;
    setIcon(QIcon(renderIcon(m_icon, color, m_size, rendered.pixelRatio)));
}

IconButton* compactIconButton(IconName icon, ColorRole role, int iconSize, const QString& tooltip, QWidget* parent)
{
    auto* button = new IconButton(icon, iconSize, tooltip, parent);
    button->setButtonSize(iconSize + 7);
    button->setIconRole(role);
    return button;
}

} // namespace orvane
