#include "ui/kit/context_menu_access.h"

#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace orvane {

void offerContextMenu(QWidget& widget, QList<AccessibleAction> entries)
{
    widget.setFocusPolicy(Qt::TabFocus);
    QPointer<QWidget> target(&widget);
    entries.prepend({QAccessibleActionInterface::showMenuAction(), [target] {
                         if (!target)
                             return;
                         const QPoint centre = target->rect().center();
                         QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
                         QCoreApplication::sendEvent(target, &event);
                     }});
    offerActions(widget, QAccessible::ListItem, std::move(entries));
}

} // namespace orvane
