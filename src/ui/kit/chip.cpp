#include "ui/kit/chip.h"

#include "ui/style/contrast.h"
#include "ui/style/theme_roles.h"

#include <QEnterEvent>
#include <QEvent>
#include <QPainter>

namespace orvane {
namespace {

constexpr int kHeight = 32;
constexpr int kPadding = 12;
constexpr int kDot = 8;
constexpr int kGap = 6;
constexpr int kIcon = 16;

} // namespace

Chip::Chip(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text); // which names it for screen readers, whatever text it is given later
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setDotColor(const QColor& color)
{
    m_dot = color;
    updateGeometry();
    update();
}

void Chip::setAccentColor(const QColor& color)
{
    m_accent = color;
    update();
}

void Chip::setLeadingIcon(std::optional<IconName> icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

QSize Chip::sizeHint() const
{
    const int dot = m_dot.isValid() ? kDot + kGap : 0;
    const int icon = m_icon ? kIcon + kGap : 0;
    return {kPadding * 2 + dot + icon + fontMetrics().horizontalAdvance(text()), kHeight};
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = m_accent.isValid() ? m_accent : palette().color(QPalette::Highlight);
    const bool selected = isChecked();
    QColor fill = Qt::transparent;
    if (selected)
        fill = washOf(accent);
    else if (m_hovered || hasFocus())
        fill = palette().color(QPalette::AlternateBase);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(selected ? accent : palette().color(QPalette::Mid), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 8, 8);

    qreal x = kPadding;
    if (m_dot.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_dot);
        painter.drawEllipse(QRectF(x, (height() - kDot) / 2.0, kDot, kDot));
        x += kDot + kGap;
    }
    QColor textColor = selected ? tintText(accent, themeIsDark()) : palette().color(QPalette::WindowText);
    if (!isEnabled())
        textColor.setAlphaF(0.4);
    if (m_icon) {
        painter.drawPixmap(QRectF(x, (height() - kIcon) / 2.0, kIcon, kIcon),
                           renderIcon(*m_icon, textColor, kIcon, devicePixelRatioF()), QRectF());
        x += kIcon + kGap;
    }
    painter.setPen(textColor);
    // elidedText cuts a text whose advance fits exactly, so only a squeezed chip elides.
    const QString shown = width() >= sizeHint().width()
        ? text()
        : fontMetrics().elidedText(text(), Qt::ElideRight, int(width() - x - kPadding));
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

void Chip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Chip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void Chip::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace orvane
