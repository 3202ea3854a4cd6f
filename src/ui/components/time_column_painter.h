#pragma once

#include <QSizeF>

class QFontMetricsF;
class QPainter;
class QRectF;

namespace orvane {

// The hour ruler: "00:00" to "24:00", down the time column (vertical) or along the top row (horizontal).
class TimeColumnPainter final {
public:
    TimeColumnPainter(double pixelsPerHour, bool vertical, bool dark)
        : m_pixelsPerHour(pixelsPerHour), m_vertical(vertical), m_dark(dark)
    {
    }

    void paint(QPainter& painter, const QSizeF& size) const;
    // Where an hour's label goes: centred on its hour, and kept whole inside the ruler at both ends.
    QRectF labelRect(int hour, const QSizeF& size, const QFontMetricsF& metrics) const;
    bool shouldRepaint(const TimeColumnPainter& old) const
    {
        return old.m_pixelsPerHour != m_pixelsPerHour || old.m_dark != m_dark;
    }

private:
    double m_pixelsPerHour;
    bool m_vertical;
    bool m_dark;
};

} // namespace orvane
