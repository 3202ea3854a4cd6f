#include "ui/kit/toggle_switch.h"

#include "ui/style/theme_roles.h"

#include <QPainter>

namespace orvane {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    QColor on = palette().color(QPalette::Highlight);
    // The muted text colour, faded: the off track stands out from the surface in both themes.
    QColor off = palette().color(QPalette::PlaceholderText);
    off.setAlphaF(0.4);
    if (!isEnabled()) {
        on.setAlphaF(0.4);
        off.setAlphaF(0.16);
    }
    painter.setPen(hasFocus() ? QPen(on, 1) : Qt::NoPen);
    painter.setBrush(isChecked() ? on : off);
    painter.drawRoundedRect(track, radius, radius);
    const qreal thumb = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - thumb : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(ColorRole::OnAccent));
    painter.drawEllipse(QRectF(x, track.top() + 2, thumb, thumb));
}

} // namespace orvane
