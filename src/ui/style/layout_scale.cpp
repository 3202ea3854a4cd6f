#include "ui/style/layout_scale.h"

#include <QWidget>

#include <algorithm>
#include <limits>

namespace orvane {

LayoutScale LayoutScale::of(const QWidget& widget)
{
    return LayoutScale(widget.window()->width());
}

double LayoutScale::scale(double value, std::optional<double> min, std::optional<double> max) const
{
    if (!isWide())
        return value;
    const double scaled = value * m_width / kDesignWidth;
    const double upper = max.value_or(std::numeric_limits<double>::infinity());
    return std::max(min.value_or(0.0), std::min(scaled, upper));
}

} // namespace orvane
