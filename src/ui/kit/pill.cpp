#include "ui/kit/pill.h"

#include "ui/style/contrast.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace orvane {
namespace {

constexpr int kPillPadding = 8;

} // namespace

Pill::Pill(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent), m_text(text), m_color(color)
{
    QFont small = textStyleFont(font(), TextStyle::Small);
    small.setWeight(QFont::DemiBold);
    setFont(small);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void Pill::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Pill::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void Pill::setSolid(bool solid)
{
    m_solid = solid;
    update();
}

void Pill::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

QColor Pill::textColor() const
{
    if (m_solid)
        return themeColor(ColorRole::OnAccent);
    return m_textColor.isValid() ? m_textColor : tintText(m_color, themeIsDark());
}

QSize Pill::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2 * kPillPadding, fontMetrics().height() + 6};
}

QSize Pill::minimumSizeHint() const
{
    return {2 * kPillPadding + fontMetrics().horizontalAdvance(u'…'), sizeHint().height()};
}

void Pill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_solid ? m_color : washOf(m_color));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setPen(textColor());
    // elidedText cuts a text whose advance fits exactly, so only a squeezed pill elides.
    const QString shown = width() >= sizeHint().width()
        ? m_text
        : fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 2 * kPillPadding);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void Pill::mousePressEvent(QMouseEvent* event)
{
    // A pill that acts on a click keeps its press; one that only shows leaves it to what it sits on (a row, or a
    // title bar's drag area, where a press passed on would start a window move and the click be lost).
    if (event->button() == Qt::LeftButton && isSignalConnected(QMetaMethod::fromSignal(&Pill::clicked)))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void Pill::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace orvane
