#include "ui/kit/scroll_area_stops.h"

#include "ui/kit/application_filter.h"

#include <QFocusEvent>
#include <QScrollArea>

namespace orvane {
namespace {

// Calls `job` with each scroll area that holds `control` in its content, the innermost first.
template <typename Job>
void forEachAreaHolding(QWidget& control, Job job)
{
    for (QWidget* above = control.parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(above->parentWidget());
        if (area && area->viewport() == above && area->widget())
            job(*area);
    }
}

class ScrollAreaStops final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show: // each control as it shows: as its area shows, and as it comes later
            if (widget->focusPolicy() & Qt::TabFocus)
                forEachAreaHolding(*widget, [](QScrollArea& area) { area.setFocusPolicy(Qt::NoFocus); });
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                forEachAreaHolding(*widget, [widget](QScrollArea& area) { area.ensureWidgetVisible(widget); });
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

void installScrollAreaStops()
{
    installApplicationFilterOnce<ScrollAreaStops>();
}

} // namespace orvane
