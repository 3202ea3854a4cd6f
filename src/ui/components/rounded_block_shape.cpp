#include "ui/components/rounded_block_shape.h"

#include "ui/components/block_piece_cache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvane {
namespace {

constexpr int kDashOn = 4;
constexpr int kDashPeriod = 7;

enum PieceKind { WholeBlock, RoundedEnd, MiddleBand };

struct BlockLook {
    double radius;
    QColor fill;
    QPen outline; // already dashed for a placeholder
    bool dashed;
};

void drawWhole(QPainter& painter, const QRectF& shape, double radius, const QColor& fill, const QPen& pen)
{
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, fill);
    painter.strokePath(path, pen);
}

// One piece of a block, within `clip` (whole pixels): the whole rounded rectangle `shape` of a short block; or of a
// tall one a rounded end, which is `shape` cut at the clip, or a band of the straight middle: the fill between
// `shape`'s sides, then the outline's two sides over it, their dashes counted from `shape.top()`.
void drawPiece(QPainter& painter, PieceKind kind, const QRect& clip, const QRectF& shape, const BlockLook& look)
{
    if (kind == WholeBlock) {
        drawWhole(painter, shape, look.radius, look.fill, look.outline);
        return;
    }
    if (kind == RoundedEnd) {
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        drawWhole(painter, shape, look.radius, look.fill, look.outline);
        painter.restore();
        return;
    }
    RoundedBlockShape::fillInBands(painter, QRectF(shape.left(), clip.top(), shape.width(), clip.height()), look.fill);
    const QColor color = look.outline.color();
    QBrush side(color);
    if (look.dashed) {
        QImage dash(1, kDashPeriod, QImage::Format_ARGB32_Premultiplied);
        dash.fill(Qt::transparent);
        for (int i = 0; i < kDashOn; ++i)
            dash.setPixelColor(0, i, color);
        side = QBrush(dash);
        side.setTransform(QTransform::fromTranslate(0, shape.top()));
    }
    const double w = look.outline.widthF();
    for (const double x : {shape.left(), shape.right()})
        RoundedBlockShape::fillInBands(painter, QRectF(x - w / 2, clip.top(), w, clip.height()), side,
                                       RoundedBlockShape::kMaxLineRows);
}

// Draws pieces straight, or copies them from the cache's images where the painter maps its units onto device
// pixels by a uniform scale and a whole-pixel move and blends plainly (so an image blits to the same pixels).
class PiecePlacer final {
public:
    PiecePlacer(QPainter& painter, BlockPieceCache* cache)
        : m_painter(painter), m_cache(cache), m_device(painter.deviceTransform()),
          m_imagesFit(cache && m_device.type() <= QTransform::TxScale && m_device.m11() > 0 &&
                      m_device.m11() == m_device.m22() && painter.opacity() == 1 &&
                      painter.compositionMode() == QPainter::CompositionMode_SourceOver)
    {
    }

    void place(PieceKind kind, const QRect& clip, const QRectF& shape, const BlockLook& look) const
    {
        const QPointF at = m_device.map(QPointF(clip.topLeft()));
        if (!m_imagesFit || std::abs(at.x() - std::round(at.x())) > 1e-6 ||
            std::abs(at.y() - std::round(at.y())) > 1e-6) {
            drawPiece(m_painter, kind, clip, shape, look);
            return;
        }
        const QRectF relative = shape.translated(-QPointF(clip.topLeft()));
        const BlockPieceCache::Key key{kind,
                                       clip.size(),
                                       relative,
                                       look.radius,
                                       look.fill.rgba64(),
                                       look.outline.color().rgba64(),
                                       look.outline.widthF(),
                                       look.dashed,
                                       m_painter.testRenderHint(QPainter::Antialiasing),
                                       m_device.m11()};
        const QImage* image = m_cache->image(key, [&](QPainter& painter) {
            drawPiece(painter, kind, QRect(QPoint(), clip.size()), relative, look);
        });
        if (image)
            m_painter.drawImage(QPointF(clip.topLeft()), *image);
        else
            drawPiece(m_painter, kind, clip, shape, look);
    }

private:
    QPainter& m_painter;
    BlockPieceCache* m_cache;
    QTransform m_device;
    bool m_imagesFit;
};

} // namespace

QPen RoundedBlockShape::dashedPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({kDashOn / width, (kDashPeriod - kDashOn) / width}); // the pattern counts in pen widths
    return pen;
}

void RoundedBlockShape::fillInBands(QPainter& painter, const QRectF& rect, const QBrush& brush, int rows)
{
    if (rect.height() <= rows) {
        painter.fillRect(rect, brush);
        return;
    }
    double top = rect.top();
    double next = std::floor(top) + rows;
    while (top < rect.bottom()) {
        const double bottom = std::min(next, rect.bottom());
        painter.fillRect(QRectF(rect.left(), top, rect.width(), bottom - top), brush);
        top = bottom;
        next += rows;
    }
}

void RoundedBlockShape::paint(QPainter& painter, const QRectF& block, double radius, const QColor& fill,
                              const QPen& outline, bool dashed, BlockPieceCache* cache)
{
    const QPen pen = dashed ? dashedPen(outline.color(), outline.widthF()) : outline;
    const BlockLook look{radius, fill, pen, dashed};
    const PiecePlacer placer(painter, cache);
    const double w = outline.widthF();
    if (block.height() <= kMaxRows + 2 * radius + 2) {
        // The outline and its anti-aliased edge stand out of the block by less than its width and a pixel.
        const int left = static_cast<int>(std::floor(block.left() - w)) - 1;
        const int top = static_cast<int>(std::floor(block.top() - w)) - 1;
        const int right = static_cast<int>(std::ceil(block.right() + w)) + 1;
        const int bottom = static_cast<int>(std::ceil(block.bottom() + w)) + 1;
        placer.place(WholeBlock, QRect(left, top, right - left, bottom - top), block, look);
        return;
    }
    // Sides on whole pixels, so that the middle's rows are single spans.
    const double snappedLeft = std::round(block.left());
    const QRectF rect(snappedLeft, block.top(), std::max(1.0, std::round(block.right()) - snappedLeft), block.height());
    const int middleTop = static_cast<int>(std::ceil(rect.top() + radius));
    const int middleBottom = static_cast<int>(std::floor(rect.bottom() - radius));
    // Each rounded end: a short rounded rectangle that reaches past its cut, drawn only up to the cut.
    const int left = static_cast<int>(std::floor(rect.left() - w)) - 1;
    const int width = static_cast<int>(std::ceil(rect.width() + 2 * w)) + 3;
    const double topReach = 2 * (middleTop - rect.top()) + 2;
    const double bottomReach = 2 * (rect.bottom() - middleBottom) + 2;
    const int outer = static_cast<int>(std::ceil(w)) + 1;
    const int top = static_cast<int>(std::floor(rect.top())) - outer;
    placer.place(RoundedEnd, QRect(left, top, width, middleTop - top),
                 QRectF(rect.left(), rect.top(), rect.width(), topReach), look);
    placer.place(RoundedEnd,
                 QRect(left, middleBottom, width, static_cast<int>(std::ceil(rect.bottom())) + outer - middleBottom),
                 QRectF(rect.left(), rect.bottom() - bottomReach, rect.width(), bottomReach), look);
    // The straight middle in bands of whole dash periods, so that the bands of a block (and of blocks as wide
    // and as bright) look alike; a dash pattern starts at the block's top.
    for (int band = middleTop; band < middleBottom; band += kBandRows) {
        const double phase = dashed ? std::fmod(band - rect.top(), kDashPeriod) : 0;
        placer.place(MiddleBand, QRect(left, band, width, std::min(kBandRows, middleBottom - band)),
                     QRectF(rect.left(), band - phase, rect.width(), 0), look);
    }
}

} // namespace orvane
