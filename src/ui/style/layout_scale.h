#pragma once

#include <optional>

class QWidget;

namespace orvane {

// Sizes that follow the window width on wide windows: the design is drawn for a 1440-pixel-wide window
// and grows or shrinks with it from 800 pixels on; narrower windows use the design sizes unchanged.
//
//     const LayoutScale layout = LayoutScale::of(*this);
//     bar->setFixedHeight(qRound(layout.scale(56, 50, 64)));
class LayoutScale final {
public:
    static constexpr double kWideWidth = 800;   // shared with the shell's rail / bottom-bar switch
    static constexpr double kDesignWidth = 1440;

    explicit LayoutScale(double width) : m_width(width) {}
    static LayoutScale of(const QWidget& widget); // the width of the widget's window

    double width() const { return m_width; }
    bool isWide() const { return m_width >= kWideWidth; }

    // Below 800 pixels the value itself, bounds not applied; from 800 on value × width / 1440 clamped to
    // [min, max] (no min: 0, no max: unbounded).
    double scale(double value, std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt) const;

private:
    double m_width;
};

} // namespace orvane
