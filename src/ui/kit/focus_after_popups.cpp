#include "ui/kit/focus_after_popups.h"

#include "ui/kit/application_filter.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace orvane {
namespace {

class FocusAfterPopups final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::FocusOut && type != QEvent::FocusIn)
            || static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::FocusOut) {
            // A popup that takes no focus opened: the widget keeps the keys underneath it.
            m_keptUnder = QApplication::focusWidget() == widget ? widget : nullptr;
            return false;
        }
        // The keys come back without moving, so Qt tells no reader (it does where they move).
        if (std::exchange(m_keptUnder, nullptr) == widget && QAccessible::isActive()) {
            QAccessibleEvent focus(widget, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return false;
    }

private:
    QPointer<QWidget> m_keptUnder;
};

} // namespace

void installFocusAfterPopupsIsTold()
{
    installApplicationFilterOnce<FocusAfterPopups>();
}

} // namespace orvane
