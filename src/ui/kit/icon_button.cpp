#include "ui/kit/icon_button.h"

#include "ui/style/themed_style_sheet.h"

#include <QEvent>

using namespace Qt::StringLiterals;

namespace orvane {

IconButton::IconButton(IconName icon, int iconSize, const QString& tooltip, QWidget* parent)
    : QToolButton(parent), m_icon(icon), m_size(iconSize)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(iconSize, iconSize));
    setFixedSize(iconSize + 16, iconSize + 16);
    setThemedStyleSheet(*this, u"QToolButton { border: none; border-radius: %1px; background: transparent; }"
                               "QToolButton:hover { background-color: $(overlay/0.1569); }"_s.arg((iconSize + 16) / 2));
    setToolTipText(tooltip);
    render();
}

void IconButton::setIconName(IconName icon)
{
    m_icon = icon;
    render();
}

void IconButton::setIconColor(const QColor& color)
{
    m_color = color;
    render();
}

void IconButton::setToolTipText(const QString& tooltip)
{
    setToolTip(tooltip.toHtmlEscaped());
    setAccessibleName(tooltip);
}

void IconButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        render();
}

void IconButton::render()
{
    const QColor color = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    setIcon(QIcon(renderIcon(m_icon, color, m_size, devicePixelRatioF())));
}

} // namespace orvane
