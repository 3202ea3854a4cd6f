#pragma once

#include "ui/components/grid_line_painter.h"
#include "ui/components/time_column_painter.h"
#include "ui/components/timeline_track.h"
#include "ui/components/track_block_painter.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollBar;

namespace orvane {

// The scrolled content of the day timeline: the hour ruler, the grid lines and one column (vertical) or
// row (horizontal) per track. It reports pointer movement over a track without a button pressed, and the
// pointer leaving a track; dragging with the mouse scrolls `scrollBar`.
class TimelineContent final : public QWidget {
    Q_OBJECT
public:
    TimelineContent(QScrollBar& scrollBar, QWidget* parent = nullptr);

    // Takes new tracks, zoom and brightness; parts repaint only where their painter's rule says so.
    void setState(const QList<TimelineTrack>& tracks, double pixelsPerHour, bool vertical, bool dark);

    static constexpr int kTimeColumnWidth = 50; // vertical layout
    static constexpr int kRulerHeight = 30;     // horizontal layout

    int trackCount() const { return static_cast<int>(m_tracks.size()); }
    QRectF trackRect(int index) const;
    int trackAt(const QPointF& position) const; // -1 outside every track
    const QList<TimelineTrack>& tracks() const { return m_tracks; }

signals:
    // Pointer over track `track` at `timeCoordinate` along the time axis (track frame); `windowPos` for the card.
    void hovered(int track, double timeCoordinate, QPointF windowPos);
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF rulerRect() const;
    QRectF gridRect() const;
    void updatePart(const QRectF& rect);

    QScrollBar& m_scrollBar;
    QList<TimelineTrack> m_tracks;
    bool m_vertical = true;
    double m_pixelsPerHour = 60;
    std::optional<TimeColumnPainter> m_ruler;
    std::optional<GridLinePainter> m_grid;
    std::vector<TrackBlockPainter> m_trackPainters;
    int m_hoverTrack = -1;
    std::optional<QPoint> m_dragFrom;
    int m_dragScrollStart = 0;
};

} // namespace orvane
