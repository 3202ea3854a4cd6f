#include "ui/kit/in_view_accessible.h"

#include <QAbstractScrollArea>

namespace orvane {

QAccessible::State InViewAccessibleWidget::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (isScrolledOutOfView(*widget()))
        state.offscreen = true;
    return state;
}

bool isScrolledOutOfView(const QWidget& widget)
{
    for (const QWidget* above = widget.parentWidget(); above; above = above->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(above->parentWidget());
        if (!area || area->viewport() != above)
            continue;
        const QRect placed(widget.mapTo(above, QPoint(0, 0)), widget.size());
        if (!placed.intersects(above->rect()))
            return true;
    }
    return false;
}

} // namespace orvane
