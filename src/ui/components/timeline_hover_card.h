#pragma once

#include "ui/components/time_block.h"

#include <QWidget>

namespace orvane {

// The card that shows a hovered block's title, subtitle, times and duration. It floats over the window's
// content at a point given in window coordinates and lets the pointer through, so it never takes the
// hover away from the track under it.
class TimelineHoverCard final : public QWidget {
    Q_OBJECT
public:
    TimelineHoverCard(TimeBlock block, bool dark, QWidget* window);

    // Places the card's box for a pointer at `pointer` (window coordinates) and shows it on top.
    void placeAt(const QPointF& pointer);
    const TimeBlock& block() const { return m_block; }
    QRect boxGeometry() const; // the box without its shadow, in window coordinates

    static constexpr int kShadowMargin = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines;
    Lines layoutLines() const;

    TimeBlock m_block;
    bool m_dark;
};

} // namespace orvane
