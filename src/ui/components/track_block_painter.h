#pragma once

#include "ui/components/block_piece_cache.h"
#include "ui/components/text_lines.h"
#include "ui/components/time_block.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QStaticText>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QRectF;

namespace orvane {

// Paints one track's blocks in list order (a later block over an earlier one), with their labels.
// A painter is a value: the view keeps the previous one and repaints only when `shouldRepaint` says so.
// What it works out once is kept with it: each block's place along the time axis, and the laid-out labels
// (for one track size), so repainting the same blocks converts no times and lays out no text. The blocks' times
// of day carry over to the painter that follows for the same blocks, so a zoom step converts none, and the images
// of tall blocks' pieces carry over to any painter that follows (`takeOverFrom`).
//
//     TrackBlockPainter painter(track.blocks, 60, true, AppStyle::isDark(*this));
//     painter.paint(p, size(), event->rect());
class TrackBlockPainter final {
public:
    TrackBlockPainter(QList<TimeBlock> blocks, double pixelsPerHour, bool vertical, bool dark)
        : m_blocks(std::move(blocks)), m_pixelsPerHour(pixelsPerHour), m_vertical(vertical), m_dark(dark),
          m_cache(std::make_shared<Cache>()), m_times(std::make_shared<Times>()),
          m_pieces(std::make_shared<BlockPieceCache>())
    {
    }

    // Shares the images of block pieces drawn by `old` (they are keyed by their look), and the blocks' times of
    // day worked out by `old` when it paints the same blocks.
    void takeOverFrom(const TrackBlockPainter& old);

    // `exposed` limits the work to the blocks that meet it (the whole track when empty).
    void paint(QPainter& painter, const QSizeF& size, const QRectF& exposed) const;
    bool shouldRepaint(const TrackBlockPainter& old) const;

    // The label's lines for a block in `rect`, or none when it gets no label.
    static std::optional<TextLines> labelFor(const TimeBlock& block, const QRectF& rect, bool vertical);
    static QFont labelFont();

private:
    struct CachedLabel {
        TextLines text;
        std::vector<QStaticText> lines;
    };
    struct Times {
        std::vector<std::pair<double, qint64>> places; // each block's start in hours of the day, its whole minutes
    };
    struct Cache {
        std::vector<std::pair<double, double>> axis; // offset and length of each block along the time axis
        QSizeF trackSize;                            // of the labels below
        std::vector<std::optional<std::optional<CachedLabel>>> labels; // outer: laid out yet
    };

    const std::vector<std::pair<double, double>>& axis() const;
    void drawLabel(QPainter& painter, qsizetype index, const QRectF& rect, const QSizeF& trackSize) const;

    QList<TimeBlock> m_blocks;
    double m_pixelsPerHour;
    bool m_vertical;
    bool m_dark;
    std::shared_ptr<Cache> m_cache;
    std::shared_ptr<Times> m_times;
    std::shared_ptr<BlockPieceCache> m_pieces;
};

} // namespace orvane
