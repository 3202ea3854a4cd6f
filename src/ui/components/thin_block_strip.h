#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <vector>

class QPainter;

namespace orvane {

// Paints runs of thin timeline blocks (no longer than their corners' diameter) in one go. Such blocks
// differ only along the time axis: each is a fill across the whole track, and a placeholder adds the
// dashed lines of its two long sides (4 pixels drawn, 3 left out, across the track). So they are drawn
// into a strip 7 pixels deep across the axis, one dash period, which `flush` then repeats across the
// track with a single fill. A whole day of short events costs a few fills instead of one per event, each
// of which the raster engine would split over threads. Only the range added to since the last flush is
// drawn again.
//
//     ThinBlockStrip strip(true, 0, 500);
//     strip.add(offset, length, fill, std::nullopt);
//     strip.flush(painter, QRectF(2, 0, trackWidth - 4, 500));
class ThinBlockStrip final {
public:
    // `vertical`: time runs down; the strip covers [from, from + length) along the time axis.
    ThinBlockStrip(bool vertical, double from, double length);

    bool isEmpty() const { return m_empty; }
    // A block at `offset` of `length` along the axis; `dash` draws a placeholder's dashed long sides,
    // `outline` a solid outline of `outlineWidth` (a highlight).
    void add(double offset, double length, const QColor& fill, const QColor* dash, const QColor* outline = nullptr,
             double outlineWidth = 0);
    // Draws what was added over `across` (the blocks' extent: inset to track size less inset, whole axis
    // range) and starts over empty.
    void flush(QPainter& painter, const QRectF& across);

    static constexpr int kDashPeriod = 7;
    static constexpr int kDashLength = 4;

private:
    QRectF alongAxis(double offset, double length, double acrossFrom, double acrossLength) const;

    struct Cap {
        double offset;
        double length;
        QColor color;
        double width;
    };

    bool m_vertical;
    double m_from;
    QImage m_strip;
    bool m_empty = true;
    double m_dirtyFrom = 0; // the range added to since the last flush, strip coordinates
    double m_dirtyTo = 0;
    std::vector<Cap> m_caps; // the short sides of outlined blocks, drawn with the flush
};

} // namespace orvane
