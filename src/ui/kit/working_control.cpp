#include "ui/kit/working_control.h"

#include "ui/kit/application_filter.h"
#include "ui/kit/held_disabled.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace orvane {
namespace {

constexpr const char* kKeepsKeys = "workingKeepsKeys"; // working, enabled for the keys

bool keepsKeys(const QObject& control)
{
    return control.property(kKeepsKeys).toBool();
}

bool movesTheKeysOn(const QEvent& event)
{
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

// Drops the input meant for a working control that kept the keys. Installed on the application, it sees the events
// before the control, and before the filter that clicks a focused button on Enter when installed after it.
class DropsWorkingInput final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
            return watched->isWidgetType() && keepsKeys(*watched);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return watched->isWidgetType() && keepsKeys(*watched) && !movesTheKeysOn(*event);
        default:
            return false;
        }
    }
};

} // namespace

void setWorking(QWidget& control, bool working)
{
    // Its window's focus, not the application's: a control that has the keys of a window in the background has them
    // again as the user comes back.
    if (working && (keepsKeys(control) || control.window()->focusWidget() == &control)) {
        installApplicationFilterOnce<DropsWorkingInput>();
        control.setProperty(kKeepsKeys, true);
        return;
    }
    if (!working)
        control.setProperty(kKeepsKeys, QVariant());
    holdDisabled(control, HeldFor::Work, working);
}

bool isWorking(const QWidget& control)
{
    return keepsKeys(control) || isHeldDisabled(control, HeldFor::Work);
}

} // namespace orvane
