#include "ui/kit/context_menu_access.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>

namespace orvane {
namespace {

constexpr const char* kOffersMenu = "offersContextMenu";

class ContextMenuAccessible final : public QAccessibleWidget {
public:
    explicit ContextMenuAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ListItem) {}

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        const QPoint centre = widget()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, widget()->mapToGlobal(centre));
        QCoreApplication::sendEvent(widget(), &event);
    }
};

QAccessibleInterface* contextMenuFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(kOffersMenu).toBool())
        return new ContextMenuAccessible(widget);
    return nullptr;
}

} // namespace

void offerContextMenu(QWidget& widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(contextMenuFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(kOffersMenu, true);
    widget.setFocusPolicy(Qt::TabFocus);
}

} // namespace orvane
