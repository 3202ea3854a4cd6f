#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orvane {

// A progress ring: an optional full track and an arc for the fraction done, running clockwise from 12
// o'clock. The ring's centre line sits `inset` + half the stroke inside the box, so the stroke never clips.
//
//     RingPainter ring{.stroke = 6, .inset = 2, .track = colors.divider, .color = goalColor};
//     ring.paint(painter, QRectF(rect()), progress);   // progress 0..1, clamped
struct RingPainter {
    qreal stroke = 4;
    qreal inset = 0;
    QColor track{};  // no track when invalid
    QColor color{};
    bool roundCap = true;

    QRectF ringRect(const QRectF& box) const;
    void paint(QPainter& painter, const QRectF& box, double fraction) const;
    // An arc of `spanDegrees` starting `startDegrees` clockwise from 12 o'clock (the busy indicator's turn).
    void paintArc(QPainter& painter, const QRectF& box, double startDegrees, double spanDegrees) const;
};

} // namespace orvane
