#include "ui/kit/ring_painter.h"

#include <QPainter>

#include <algorithm>

namespace orvane {

QRectF RingPainter::ringRect(const QRectF& box) const
{
    const qreal in = inset + stroke / 2;
    return box.adjusted(in, in, -in, -in);
}

void RingPainter::paint(QPainter& painter, const QRectF& box, double fraction) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (track.isValid()) {
        painter.setPen(QPen(track, stroke));
        painter.drawEllipse(ringRect(box));
    }
    painter.restore();
    const double done = std::clamp(fraction, 0.0, 1.0);
    if (done > 0)
        paintArc(painter, box, 0, done * 360);
}

void RingPainter::paintArc(QPainter& painter, const QRectF& box, double startDegrees, double spanDegrees) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(color, stroke);
    pen.setCapStyle(roundCap ? Qt::RoundCap : Qt::FlatCap);
    painter.setPen(pen);
    // Qt counts sixteenths of a degree counter-clockwise from 3 o'clock.
    painter.drawArc(ringRect(box), qRound((90 - startDegrees) * 16), -qRound(spanDegrees * 16));
    painter.restore();
}

} // namespace orvane
