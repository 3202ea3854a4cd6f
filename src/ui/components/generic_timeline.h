#pragma once

#include "ui/components/timeline_track.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QBoxLayout;
class QWheelEvent;

namespace orvane {

class TimelineContent;
class TimelineHoverCard;
class TimelineLabels;

// The zoomable 24-hour day timeline shared by the home page (vertical: tracks side by side, time running
// down) and the insights day view (horizontal: tracks stacked, time running right). It only displays:
// Ctrl/Meta + wheel zooms around the pointer, dragging or the wheel scrolls, hovering a block shows a card
// with its details. The owner passes new tracks whenever its data changes; zoom, scroll position and a
// shown card survive that.
//
//     auto* timeline = new GenericTimeline({tasksTrack, deviceTrack}, /*vertical=*/true, this);
//     layout->addWidget(timeline);
//     …
//     timeline->setTracks(newTracks); // after the next load
class GenericTimeline final : public QWidget {
    Q_OBJECT
public:
    explicit GenericTimeline(QList<TimelineTrack> tracks = {}, bool vertical = true, QWidget* parent = nullptr);
    ~GenericTimeline() override;

    void setTracks(QList<TimelineTrack> tracks);
    void setVertical(bool vertical);
    const QList<TimelineTrack>& tracks() const { return m_tracks; }
    bool isVertical() const { return m_vertical; }

    double pixelsPerHour() const { return m_pixelsPerHour; }
    int scrollOffset() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    TimelineContent* content() const { return m_content; }
    // The card now shown, or null.
    TimelineHoverCard* hoverCard() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout();
    void rebuild();
    void updateContentSize();
    bool handleScroll(QWheelEvent* event);
    void onHover(int track, double timeCoordinate, QPointF windowPos);
    void showTooltip(const TimeBlock& block, QPointF windowPos);
    void removeTooltip();

    QList<TimelineTrack> m_tracks;
    bool m_vertical;
    double m_pixelsPerHour;
    QScrollArea* m_scroll = nullptr;
    TimelineContent* m_content = nullptr;
    TimelineLabels* m_labels = nullptr;
    QWidget* m_divider = nullptr;
    QBoxLayout* m_layout = nullptr;
    QPointer<TimelineHoverCard> m_overlayEntry;
    std::optional<TimeBlock> m_hoveredBlock;
};

} // namespace orvane
