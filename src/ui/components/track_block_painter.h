#pragma once

#include "ui/components/text_lines.h"
#include "ui/components/time_block.h"

#include <QFont>
#include <QList>
#include <QSizeF>

#include <optional>

class QPainter;
class QPainterPath;
class QRectF;

namespace orvane {

// Paints one track's blocks in list order (a later block over an earlier one), with their labels.
// A painter is a value: the view keeps the previous one and repaints only when `shouldRepaint` says so.
//
//     TrackBlockPainter painter(track.blocks, 60, true, AppStyle::isDark(*this));
//     painter.paint(p, size(), event->rect());
class TrackBlockPainter final {
public:
    TrackBlockPainter(QList<TimeBlock> blocks, double pixelsPerHour, bool vertical, bool dark)
        : m_blocks(std::move(blocks)), m_pixelsPerHour(pixelsPerHour), m_vertical(vertical), m_dark(dark)
    {
    }

    // `exposed` limits the work to the blocks that meet it (the whole track when empty).
    void paint(QPainter& painter, const QSizeF& size, const QRectF& exposed) const;
    bool shouldRepaint(const TrackBlockPainter& old) const;

    // The label's lines for a block in `rect`, or none when it gets no label.
    static std::optional<TextLines> labelFor(const TimeBlock& block, const QRectF& rect, bool vertical);
    static QFont labelFont();

private:
    void drawDashedRRect(QPainter& painter, const QPainterPath& outline) const;
    void drawLabel(QPainter& painter, const TimeBlock& block, const QRectF& rect) const;

    QList<TimeBlock> m_blocks;
    double m_pixelsPerHour;
    bool m_vertical;
    bool m_dark;
};

} // namespace orvane
