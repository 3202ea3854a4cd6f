#include "ui/kit/wheel_needs_focus.h"

#include "ui/kit/application_filter.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

namespace orvane {
namespace {

bool takesWheel(const QWidget& widget)
{
    if (qobject_cast<const QScrollBar*>(&widget))
        return false;
    return qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QComboBox*>(&widget)
        || qobject_cast<const QAbstractSpinBox*>(&widget);
}

bool insideScrollArea(const QWidget& widget)
{
    for (const QWidget* above = widget.parentWidget(); above; above = above->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(above->parentWidget());
        if (area && area->viewport() == above)
            return true;
    }
    return false;
}

class WheelNeedsFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish)
            return false;
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || !takesWheel(*control))
            return false;
        if (event->type() == QEvent::Polish) {
            // Qt lets the wheel give drop-downs and spin boxes the focus before they see it.
            if (control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (control->hasFocus() || !insideScrollArea(*control))
            return false;
        event->ignore(); // on to the widgets it sits in, up to the scroll area
        return true;
    }
};

} // namespace

void installWheelNeedsFocus()
{
    installApplicationFilterOnce<WheelNeedsFocus>();
}

} // namespace orvane
