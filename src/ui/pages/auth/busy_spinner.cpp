#include "ui/pages/auth/busy_spinner.h"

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

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = qMax(2.0, width() / 10.0);
    QPen arc(m_color.isValid() ? m_color : palette().color(QPalette::Highlight), pen);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    const int start = -m_turn->currentValue().toInt() * 16;
    painter.drawArc(box, start, 270 * 16);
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
