#include "ui/kit/working_button.h"

#include "ui/kit/application_filter.h"

#include <QAbstractButton>
#include <QEvent>

namespace orvane {
namespace {

constexpr const char* kWorking = "workingKeepsKeys"; // working, enabled for the keys
constexpr const char* kDisabledWorking = "disabledWhileWorking";

// Drops the input meant for a working button that kept the keys. Installed on the application, it sees the events
// before the button, and before the filter that clicks a focused button on Enter when installed after it.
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
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* button = qobject_cast<const QAbstractButton*>(watched);
            return button && isWorking(*button);
        }
        default:
            return false;
        }
    }
};

} // namespace

void setWorking(QAbstractButton& button, bool working)
{
    if (working) {
        if (button.hasFocus()) {
            installApplicationFilterOnce<DropsWorkingInput>();
            button.setProperty(kWorking, true);
        } else if (button.isEnabled()) {
            button.setProperty(kDisabledWorking, true);
            button.setEnabled(false);
        }
        return;
    }
    button.setProperty(kWorking, QVariant());
    if (button.property(kDisabledWorking).toBool()) {
        button.setProperty(kDisabledWorking, QVariant());
        button.setEnabled(true);
    }
}

bool isWorking(const QAbstractButton& button)
{
    return button.property(kWorking).toBool() || button.property(kDisabledWorking).toBool();
}

} // namespace orvane
