#include "ui/components/thin_block_strip.h"

#include "ui/components/rounded_block_shape.h"

#include <QPainter>

#include <cmath>

namespace orvane {

ThinBlockStrip::ThinBlockStrip(bool vertical, double from, double length) : m_vertical(vertical), m_from(from)
{
    const int size = std::max(1, static_cast<int>(std::ceil(length)) + 2);
    m_strip = QImage(vertical ? QSize(kDashPeriod, size) : QSize(size, kDashPeriod),
                     QImage::Format_ARGB32_Premultiplied);
    m_strip.fill(Qt::transparent);
}

QRectF ThinBlockStrip::alongAxis(double offset, double length, double acrossFrom, double acrossLength) const
{
    const double at = offset - m_from;
    return m_vertical ? QRectF(acrossFrom, at, acrossLength, length) : QRectF(at, acrossFrom, length, acrossLength);
}

void ThinBlockStrip::add(double offset, double length, const QColor& fill, const QColor* dash, const QColor* outline,
                         double outlineWidth)
{
    QPainter painter(&m_strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(alongAxis(offset, length, 0, kDashPeriod), fill);
    double reach = 0; // how far the lines stand out of the block along the axis
    if (dash) {
        constexpr double width = 1.5;
        painter.fillRect(alongAxis(offset - width / 2, width, 0, kDashLength), *dash);
        painter.fillRect(alongAxis(offset + length - width / 2, width, 0, kDashLength), *dash);
        reach = width / 2;
    }
    if (outline) {
        painter.fillRect(alongAxis(offset - outlineWidth / 2, outlineWidth, 0, kDashPeriod), *outline);
        painter.fillRect(alongAxis(offset + length - outlineWidth / 2, outlineWidth, 0, kDashPeriod), *outline);
        m_caps.push_back({offset, length, *outline, outlineWidth});
        reach = outlineWidth / 2;
    }
    const double from = std::floor(offset - m_from - reach);
    const double to = std::ceil(offset - m_from + length + reach);
    m_dirtyFrom = m_empty ? from : std::min(m_dirtyFrom, from);
    m_dirtyTo = m_empty ? to : std::max(m_dirtyTo, to);
    m_empty = false;
}

void ThinBlockStrip::flush(QPainter& painter, const QRectF& across)
{
    if (m_empty)
        return;
    QBrush brush(m_strip);
    // The strip's origin sits at the start of the axis range and of the blocks' extent across it.
    brush.setTransform(m_vertical ? QTransform::fromTranslate(across.left(), m_from)
                                  : QTransform::fromTranslate(m_from, across.top()));
    const double from = std::max(0.0, m_dirtyFrom);
    const double length = std::min<double>(m_vertical ? m_strip.height() : m_strip.width(), m_dirtyTo) - from;
    const QRectF area = m_vertical ? QRectF(across.left(), m_from + from, across.width(), length)
                                   : QRectF(m_from + from, across.top(), length, across.height());
    RoundedBlockShape::fillInBands(painter, area, brush);
    for (const Cap& cap : m_caps) {
        const double w = cap.width;
        if (m_vertical) {
            painter.fillRect(QRectF(across.left() - w / 2, cap.offset - w / 2, w, cap.length + w), cap.color);
            painter.fillRect(QRectF(across.right() - w / 2, cap.offset - w / 2, w, cap.length + w), cap.color);
        } else {
            painter.fillRect(QRectF(cap.offset - w / 2, across.top() - w / 2, cap.length + w, w), cap.color);
            painter.fillRect(QRectF(cap.offset - w / 2, across.bottom() - w / 2, cap.length + w, w), cap.color);
        }
    }
    m_caps.clear();
    QPainter clear(&m_strip);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    clear.fillRect(m_vertical ? QRectF(0, from, kDashPeriod, length) : QRectF(from, 0, length, kDashPeriod),
                   Qt::transparent);
    m_empty = true;
}

} // namespace orvane
