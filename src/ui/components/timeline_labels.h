#pragma once

#include "ui/components/timeline_track.h"

#include <QList>
#include <QWidget>

namespace orvane {

class TimelineContent;

// The track names of the day timeline: a 40-pixel header row over the track columns (vertical layout) or
// a 100-pixel column beside the track rows (horizontal layout). Each cell shows the track's icon at 14
// pixels and its label, cut with an ellipsis.
class TimelineLabels final : public QWidget {
    Q_OBJECT
public:
    TimelineLabels(const TimelineContent& content, bool vertical, QWidget* parent = nullptr);

    void setVertical(bool vertical);

    static constexpr int kHeaderHeight = 40;
    static constexpr int kColumnWidth = 100;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLabel(QPainter& painter, const TimelineTrack& track, const QRectF& cell, bool centred) const;

    const TimelineContent& m_content;
    bool m_vertical;
};

} // namespace orvane
