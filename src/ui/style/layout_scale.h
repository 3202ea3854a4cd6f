#pragma once

#include <optional>

class QWidget;

namespace orvane {

// The width breakpoints of every layout, and sizes that follow the window width on wide windows: the design is
// drawn for a 1440-pixel-wide window and grows or shrinks with it from 800 pixels on; narrower windows use the
// design sizes unchanged.
//
//     const LayoutScale layout = LayoutScale::of(*this);          // the window's width
//     bar->setFixedHeight(qRound(layout.scale(56, 50, 64)));
//     if (LayoutScale(width()).isCompact()) ...                   // this widget's own width
class LayoutScale final {
public:
    static constexpr double kWideWidth = 800;    // the side rail, scaled sizes, wide grids of cards
    static constexpr double kMediumWidth = 600;  // the two-presentation pages and screens
    static constexpr double kDesignWidth = 1440;

    explicit LayoutScale(double width) : m_width(width) {}
    static LayoutScale of(const QWidget& widget); // the width of the widget's window

    double width() const { return m_width; }
    bool isWide() const { return m_width >= kWideWidth; }
    // Below 600: the task page's list, settings screens pushed as pages, section cards with buttons below.
    bool isCompact() const { return m_width < kMediumWidth; }
    // Wider than 600 (600 itself is not): the settings page's two columns, the insights desktop header.
    bool isBeyondMedium() const { return m_width > kMediumWidth; }

    // Below 800 pixels the value itself, bounds not applied; from 800 on value × width / 1440 clamped to
    // [min, max] (no min: 0, no max: unbounded).
    double scale(double value, std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt) const;

private:
    double m_width;
};

} // namespace orvane
