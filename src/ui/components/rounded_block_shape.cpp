#include "ui/components/rounded_block_shape.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvane {
namespace {

constexpr int kDashOn = 4;
constexpr int kDashPeriod = 7;

void drawWhole(QPainter& painter, const QRectF& shape, double radius, const QColor& fill, const QPen& pen)
{
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, fill);
    painter.strokePath(path, pen);
}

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
                              const QPen& outline, bool dashed)
{
    const QPen pen = dashed ? dashedPen(outline.color(), outline.widthF()) : outline;
    if (block.height() <= kMaxRows + 2 * radius + 2) {
        drawWhole(painter, block, radius, fill, pen);
        return;
    }
    // Sides on whole pixels, so that the middle's rows are single spans.
    const double snappedLeft = std::round(block.left());
    const QRectF rect(snappedLeft, block.top(), std::max(1.0, std::round(block.right()) - snappedLeft), block.height());
    const double w = outline.widthF();
    const double middleTop = std::ceil(rect.top() + radius);
    const double middleBottom = std::floor(rect.bottom() - radius);
    // Each rounded end: a short rounded rectangle that reaches past its cut, drawn only up to the cut.
    const int left = static_cast<int>(std::floor(rect.left() - w)) - 1;
    const int width = static_cast<int>(std::ceil(rect.width() + 2 * w)) + 3;
    const double topReach = 2 * (middleTop - rect.top()) + 2;
    const double bottomReach = 2 * (rect.bottom() - middleBottom) + 2;
    const int outer = static_cast<int>(std::ceil(w)) + 1;
    painter.save();
    painter.setClipRect(QRect(left, static_cast<int>(std::floor(rect.top())) - outer, width,
                              static_cast<int>(middleTop) - static_cast<int>(std::floor(rect.top())) + outer),
                        Qt::IntersectClip);
    drawWhole(painter, QRectF(rect.left(), rect.top(), rect.width(), topReach), radius, fill, pen);
    painter.restore();
    painter.save();
    painter.setClipRect(QRect(left, static_cast<int>(middleBottom), width,
                              static_cast<int>(std::ceil(rect.bottom())) + outer - static_cast<int>(middleBottom)),
                        Qt::IntersectClip);
    drawWhole(painter, QRectF(rect.left(), rect.bottom() - bottomReach, rect.width(), bottomReach), radius, fill, pen);
    painter.restore();

    // The straight middle: the fill, then the two sides of the outline over it.
    const QRectF middle(rect.left(), middleTop, rect.width(), middleBottom - middleTop);
    fillInBands(painter, middle.toRect(), fill);
    QBrush side(outline.color());
    if (dashed) {
        QImage dash(1, kDashPeriod, QImage::Format_ARGB32_Premultiplied);
        dash.fill(Qt::transparent);
        for (int i = 0; i < kDashOn; ++i)
            dash.setPixelColor(0, i, outline.color());
        side = QBrush(dash);
        side.setTransform(QTransform::fromTranslate(0, rect.top()));
    }
    fillInBands(painter, QRectF(rect.left() - w / 2, middleTop, w, middle.height()), side, kMaxLineRows);
    fillInBands(painter, QRectF(rect.right() - w / 2, middleTop, w, middle.height()), side, kMaxLineRows);
}

} // namespace orvane
