#include "ui/components/timeline_content.h"

#include "ui/components/rounded_block_shape.h"
#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace orvane {

TimelineContent::TimelineContent(QScrollBar& scrollBar, QWidget* parent) : QWidget(parent), m_scrollBar(scrollBar)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TimelineContent::setState(const QList<TimelineTrack>& tracks, double pixelsPerHour, bool vertical, bool dark)
{
    const bool layoutChanged = vertical != m_vertical || tracks.size() != m_tracks.size();
    m_tracks = tracks;
    m_vertical = vertical;
    m_pixelsPerHour = pixelsPerHour;

    const TimeColumnPainter ruler(pixelsPerHour, vertical, dark);
    if (!m_ruler || layoutChanged || ruler.shouldRepaint(*m_ruler))
        updatePart(rulerRect());
    m_ruler = ruler;
    const GridLinePainter grid(pixelsPerHour, vertical);
    if (!m_grid || layoutChanged || grid.shouldRepaint(*m_grid))
        updatePart(gridRect());
    m_grid = grid;

    std::vector<TrackBlockPainter> painters;
    painters.reserve(tracks.size());
    for (int i = 0; i < tracks.size(); ++i) {
        TrackBlockPainter painter(tracks[i].blocks, pixelsPerHour, vertical, dark);
        const bool known = !layoutChanged && i < static_cast<int>(m_trackPainters.size());
        if (known && !painter.shouldRepaint(m_trackPainters[i])) {
            painters.push_back(m_trackPainters[i]); // keeps its laid-out labels
            continue;
        }
        if (i < static_cast<int>(m_trackPainters.size()))
            painter.takeOverFrom(m_trackPainters[i]); // block images; on a zoom step also the times
        painters.push_back(std::move(painter));
        updatePart(trackRect(i));
    }
    m_trackPainters = std::move(painters);
    if (layoutChanged)
        update();
}

QRectF TimelineContent::rulerRect() const
{
    const double length = TimelineGeometry::axisLength(m_pixelsPerHour);
    return m_vertical ? QRectF(0, 0, kTimeColumnWidth, length) : QRectF(0, 0, length, kRulerHeight);
}

QRectF TimelineContent::gridRect() const
{
    const double length = TimelineGeometry::axisLength(m_pixelsPerHour);
    return m_vertical ? QRectF(kTimeColumnWidth, 0, width() - kTimeColumnWidth, length)
                      : QRectF(0, kRulerHeight, length, height() - kRulerHeight);
}

QRectF TimelineContent::trackRect(int index) const
{
    // Tracks start and end on whole pixels: a track at a fractional place would put every block's fill off the
    // pixel grid, which the raster engine then covers with anti-aliased spans at several times the cost.
    const QRectF area = gridRect();
    const int count = std::max(1, trackCount());
    const double from = m_vertical ? area.left() : area.top();
    const double length = m_vertical ? area.width() : area.height();
    const double start = std::round(from + index * length / count);
    const double end = std::round(from + (index + 1) * length / count);
    if (m_vertical)
        return {start, area.top(), end - start, area.height()};
    return {area.left(), start, area.width(), end - start};
}

int TimelineContent::trackAt(const QPointF& position) const
{
    for (int i = 0; i < trackCount(); ++i) {
        if (trackRect(i).contains(position))
            return i;
    }
    return -1;
}

void TimelineContent::updatePart(const QRectF& rect)
{
    update(rect.toAlignedRect());
}

void TimelineContent::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF exposed = event->rect();
    const QRectF ruler = rulerRect();
    if (m_ruler && exposed.intersects(ruler)) {
        painter.save();
        painter.setClipRect(ruler);
        m_ruler->paint(painter, ruler.size());
        painter.restore();
    }
    const QRectF grid = gridRect();
    if (m_grid && exposed.intersects(grid)) {
        painter.save();
        painter.translate(grid.topLeft());
        m_grid->paint(painter, grid.size());
        painter.restore();
    }
    const QColor separator = TimelineColors::withAlpha(TimelineColors::grey500(), 0.05);
    for (int i = 0; i < static_cast<int>(m_trackPainters.size()); ++i) {
        const QRectF track = trackRect(i);
        if (!exposed.intersects(track))
            continue;
        painter.save();
        painter.translate(track.topLeft());
        painter.setClipRect(QRectF(QPointF(), track.size()));
        m_trackPainters[i].paint(painter, track.size(), exposed.translated(-track.topLeft()));
        painter.restore();
        // The separator on whole pixels, the column down the track in bands (see RoundedBlockShape).
        if (m_vertical)
            RoundedBlockShape::fillInBands(painter, QRectF(std::floor(track.right() - 0.5), track.top(), 1,
                                                           track.height()), separator);
        else
            painter.fillRect(QRectF(track.left(), std::floor(track.bottom() - 0.5), track.width(), 1), separator);
    }
}

void TimelineContent::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->globalPosition().toPoint();
        m_dragScrollStart = m_scrollBar.value();
    }
    QWidget::mousePressEvent(event);
}

void TimelineContent::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF position = event->position();
    if (event->buttons() != Qt::NoButton) {
        if (m_dragFrom && event->buttons().testFlag(Qt::LeftButton)) {
            const QPoint moved = event->globalPosition().toPoint() - *m_dragFrom;
            m_scrollBar.setValue(m_dragScrollStart - (m_vertical ? moved.y() : moved.x()));
        }
        return;
    }
    const int track = trackAt(position);
    if (track != m_hoverTrack && m_hoverTrack >= 0)
        emit left();
    m_hoverTrack = track;
    if (track < 0)
        return;
    const QPointF inTrack = position - trackRect(track).topLeft();
    emit hovered(track, m_vertical ? inTrack.y() : inTrack.x(), mapTo(window(), position));
}

void TimelineContent::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragFrom.reset();
    QWidget::mouseReleaseEvent(event);
}

void TimelineContent::leaveEvent(QEvent* event)
{
    if (m_hoverTrack >= 0)
        emit left();
    m_hoverTrack = -1;
    QWidget::leaveEvent(event);
}

} // namespace orvane
