#include "ui/kit/held_disabled.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace orvane {
namespace {

constexpr const char* kHeldFor = "heldDisabledFor"; // the reasons that hold it, as bits

int reasonsOf(const QWidget& widget)
{
    return widget.property(kHeldFor).toInt();
}

// Disabled for the kit, not for the page: Qt marks a widget the page disabled (WA_ForceDisabled), and that mark is
// left for the page alone, so that what the page says last is what it gets back.
void disableForTheKit(QWidget& widget)
{
    widget.setEnabled(false);
    widget.setAttribute(Qt::WA_ForceDisabled, false);
}

// Disables again a held widget that its page, or a parent coming back, enabled.
class StaysDisabledWhileHeld final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isEnabled() && reasonsOf(*widget))
                disableForTheKit(*widget);
        }
        return false;
    }
};

QObject& staysDisabled()
{
    static QObject* filter = new StaysDisabledWhileHeld(qApp);
    return *filter;
}

} // namespace

void holdDisabled(QWidget& widget, HeldFor reason, bool hold)
{
    const int before = reasonsOf(widget);
    const int after = hold ? before | int(reason) : before & ~int(reason);
    if (after == before)
        return;
    widget.setProperty(kHeldFor, after ? QVariant(after) : QVariant());
    if (!before) {
        widget.installEventFilter(&staysDisabled());
        if (widget.isEnabled())
            disableForTheKit(widget);
    } else if (!after) {
        widget.removeEventFilter(&staysDisabled());
        if (!widget.testAttribute(Qt::WA_ForceDisabled))
            widget.setEnabled(true);
    }
}

bool isHeldDisabled(const QWidget& widget, HeldFor reason)
{
    return reasonsOf(widget) & int(reason);
}

} // namespace orvane
