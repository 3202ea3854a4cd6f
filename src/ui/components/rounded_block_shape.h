#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRectF>

class QPainter;

namespace orvane {

class BlockPieceCache;

// Fills and outlines a timeline block's rounded rectangle in pieces of at most `kMaxRows` pixel rows.
// Qt's raster engine hands every fill of more rows than about a hundred to a pool of threads and waits
// for them, which costs far more than the blending itself for the tall, narrow blocks of the horizontal
// layout and the long blocks of a zoomed-in vertical one. The rounded ends are drawn as short shapes cut
// at whole rows, the straight middle as bands of whole-pixel rectangles (so each row is one span), and
// the outline's two sides as thin bands; the picture is the same, the block's sides on whole pixels.
// Given a `BlockPieceCache`, a short block, or each of those pieces of a tall one (the two ends, bands of
// `kBandRows` of the middle), is copied from an image once it has been seen before, where the painter maps it
// onto whole device pixels.
//
//     RoundedBlockShape::paint(painter, rect, 4, fill, QPen(outlineColour, 0.5), false, &cache);
struct RoundedBlockShape final {
    RoundedBlockShape() = delete;

    static constexpr int kMaxRows = 90;     // one span per row: the engine's limit is 96 spans
    static constexpr int kMaxLineRows = 30; // anti-aliased lines take up to three spans per row
    static constexpr int kBandRows = 84;    // a band of the middle: whole dash periods, within kMaxRows

    // `dashed`: the outline is 4 pixels drawn, 3 left out (a placeholder's), in the pen's colour and width.
    static void paint(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QPen& outline,
                      bool dashed = false, BlockPieceCache* cache = nullptr);
    // Fills `rect` with `brush` in bands of at most `rows` rows, cut at whole rows.
    static void fillInBands(QPainter& painter, const QRectF& rect, const QBrush& brush, int rows = kMaxRows);

    static QPen dashedPen(const QColor& color, double width);
};

} // namespace orvane
