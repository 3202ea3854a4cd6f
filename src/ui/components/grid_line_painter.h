#pragma once

#include <QSizeF>

class QPainter;

namespace orvane {

// The 25 hour lines under the tracks: across the width (vertical layout) or down the height (horizontal).
class GridLinePainter final {
public:
    GridLinePainter(double pixelsPerHour, bool vertical) : m_pixelsPerHour(pixelsPerHour), m_vertical(vertical) {}

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const GridLinePainter& old) const { return old.m_pixelsPerHour != m_pixelsPerHour; }

private:
    double m_pixelsPerHour;
    bool m_vertical;
};

} // namespace orvane
