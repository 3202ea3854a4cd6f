#include "ui/kit/busy_spinner.h"

#include "ui/kit/ring_painter.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orvane {

BusySpinner::BusySpinner(int size, QWidget* parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BusySpinner::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void BusySpinner::setStrokeWidth(qreal width)
{
    m_stroke = width;
    update();
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal stroke = m_stroke > 0 ? m_stroke : qMax(2.0, width() / 10.0);
    const RingPainter arc{.stroke = stroke, .inset = stroke / 2,
                          .color = m_color.isValid() ? m_color : palette().color(QPalette::Highlight)};
    arc.paintArc(painter, QRectF(rect()), m_turn->currentValue().toInt(), 270);
}

void BusySpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void BusySpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

} // namespace orvane
