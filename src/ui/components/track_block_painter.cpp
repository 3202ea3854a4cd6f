#include "ui/components/track_block_painter.h"

#include "ui/components/timeline_colors.h"
#include "ui/components/rounded_block_shape.h"
#include "ui/components/thin_block_strip.h"
#include "ui/components/timeline_geometry.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace orvane {

bool TrackBlockPainter::shouldRepaint(const TrackBlockPainter& old) const
{
    return old.m_pixelsPerHour != m_pixelsPerHour || old.m_vertical != m_vertical || old.m_dark != m_dark ||
           !old.m_blocks.isSharedWith(m_blocks);
}

QFont TrackBlockPainter::labelFont()
{
    QFont font = textStyleFont(QFont(), TextStyle::Micro);
    font.setWeight(QFont::Bold);
    return font;
}

std::optional<TextLines> TrackBlockPainter::labelFor(const TimeBlock& block, const QRectF& rect, bool vertical)
{
    const double extent = vertical ? rect.height() : rect.width();
    if (!TimelineGeometry::hasLabelRoom(extent))
        return std::nullopt;
    return TextLines::layout(TimelineGeometry::labelText(block), labelFont(), rect.width() - 4,
                             TimelineGeometry::maxLabelLines(vertical, rect.height()), rect.height() - 2, u".."_s);
}

void TrackBlockPainter::takeOverFrom(const TrackBlockPainter& old)
{
    m_pieces = old.m_pieces;
    if (old.m_blocks.isSharedWith(m_blocks))
        m_times = old.m_times;
}

const std::vector<std::pair<double, double>>& TrackBlockPainter::axis() const
{
    auto& places = m_times->places;
    if (places.size() != static_cast<size_t>(m_blocks.size())) {
        places.clear();
        places.reserve(m_blocks.size());
        for (const TimeBlock& block : m_blocks)
            places.emplace_back(TimelineGeometry::blockHour(block), TimelineGeometry::wholeMinutes(block));
    }
    auto& axis = m_cache->axis;
    if (axis.size() != places.size()) {
        axis.clear();
        axis.reserve(places.size());
        for (const auto& [hour, minutes] : places)
            axis.emplace_back(hour * m_pixelsPerHour, TimelineGeometry::lengthOf(minutes, m_pixelsPerHour));
    }
    return axis;
}

void TrackBlockPainter::paint(QPainter& painter, const QSizeF& size, const QRectF& exposed) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = TimelineGeometry::kBlockRadius;
    const QPen ordinaryOutline(withOpacity(themeColor(ColorRole::OnAccent), 0.2), 0.5);
    const QColor highlightColor = themeColor(ColorRole::Highlight);
    const QPen highlightOutline(highlightColor, 3);
    const auto& places = axis();

    // Thin blocks go through a strip over the exposed part of the axis, flushed before any other block
    // so that the list order stays the painting order.
    const double from = exposed.isEmpty() ? 0 : std::max(0.0, (m_vertical ? exposed.top() : exposed.left()) - 4);
    const double to = exposed.isEmpty() ? TimelineGeometry::axisLength(m_pixelsPerHour)
                                        : (m_vertical ? exposed.bottom() : exposed.right()) + 4;
    ThinBlockStrip strip(m_vertical, from, std::max(0.0, to - from));
    const QRectF across = TimelineGeometry::blockRect(0, 0, m_vertical, size);
    const QColor placeholderFill = TimelineColors::placeholderFill(m_dark);
    const QColor placeholderDash = TimelineColors::placeholderOutline(m_dark);

    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        const TimeBlock& block = m_blocks[i];
        const auto [offset, length] = places[static_cast<size_t>(i)];
        const QRectF rect = TimelineGeometry::blockRect(offset, length, m_vertical, size);
        if (!exposed.isEmpty() && !exposed.intersects(rect.adjusted(-2, -2, 2, 2)))
            continue;
        const bool thin = length <= 2 * radius; // no visible rounding, no room for a label
        if (thin && offset >= from && offset + length <= to) {
            // The hairline outline would only lighten a block this small and is left out.
            if (block.isPlaceholder)
                strip.add(offset, length, placeholderFill, &placeholderDash);
            else if (block.isHighlighted)
                strip.add(offset, length, TimelineColors::withAlpha(block.color, 1.0), nullptr, &highlightColor, 3);
            else
                strip.add(offset, length, TimelineColors::withAlpha(block.color, 0.8), nullptr);
            continue;
        }
        strip.flush(painter, across);
        if (block.isPlaceholder)
            RoundedBlockShape::paint(painter, rect, radius, placeholderFill, QPen(placeholderDash, 1.5), true,
                                     m_pieces.get());
        else
            RoundedBlockShape::paint(painter, rect, radius,
                                     TimelineColors::withAlpha(block.color, block.isHighlighted ? 1.0 : 0.8),
                                     block.isHighlighted ? highlightOutline : ordinaryOutline, false, m_pieces.get());
        if (!thin)
            drawLabel(painter, i, rect, size);
    }
    strip.flush(painter, across);
    painter.restore();
}

void TrackBlockPainter::drawLabel(QPainter& painter, qsizetype index, const QRectF& rect, const QSizeF& trackSize) const
{
    Cache& cache = *m_cache;
    if (cache.trackSize != trackSize || cache.labels.size() != static_cast<size_t>(m_blocks.size())) {
        cache.trackSize = trackSize;
        cache.labels.assign(m_blocks.size(), std::nullopt);
    }
    auto& entry = cache.labels[static_cast<size_t>(index)];
    const TimeBlock& block = m_blocks[index];
    if (!entry) {
        entry.emplace();
        if (auto text = labelFor(block, rect, m_vertical)) {
            CachedLabel label{std::move(*text), {}};
            for (const QString& line : std::as_const(label.text.lines)) {
                QStaticText staticLine(line);
                staticLine.setTextFormat(Qt::PlainText);
                staticLine.prepare(QTransform(), labelFont());
                label.lines.push_back(std::move(staticLine));
            }
            *entry = std::move(label);
        }
    }
    if (!*entry)
        return;
    const CachedLabel& label = **entry;
    // The lines fit the block by construction: no clipping needed.
    const double lineHeight = label.text.height / static_cast<double>(label.lines.size());
    const QPointF origin(rect.left() + (rect.width() - label.text.width) / 2,
                         rect.top() + (rect.height() - label.text.height) / 2);
    painter.setFont(labelFont());
    auto drawLines = [&](const QPointF& at) {
        for (size_t i = 0; i < label.lines.size(); ++i)
            painter.drawStaticText(at + QPointF(0, static_cast<double>(i) * lineHeight), label.lines[i]);
    };
    if (block.isPlaceholder) {
        painter.setPen(TimelineColors::placeholderLabel(m_dark));
    } else {
        painter.setPen(withOpacity(themeColor(ColorRole::Shadow), 0x42 / 255.0));
        drawLines(origin + QPointF(0, 1));
        painter.setPen(themeColor(ColorRole::OnAccent));
    }
    drawLines(origin);
}

} // namespace orvane
