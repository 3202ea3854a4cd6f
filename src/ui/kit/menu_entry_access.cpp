#include "ui/kit/menu_entry_access.h"

#include "ui/kit/in_view_accessible.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace orvane {
namespace {

constexpr const char* kEntryMenu = "accessibleEntryMenu";

class MenuEntriesAccessible final : public InViewAccessibleWidget {
public:
    explicit MenuEntriesAccessible(QToolButton* button) : InViewAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QStringList actionNames() const override
    {
        QStringList names{showMenuAction()};
        for (const QAction* entry : entries())
            names << entry->text();
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction()) {
            static_cast<QToolButton*>(widget())->click();
            return;
        }
        for (QAction* entry : entries()) {
            if (entry->text() == action) {
                entry->trigger();
                return;
            }
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QList<QAction*> entries() const
    {
        QList<QAction*> shown;
        if (auto* menu = qobject_cast<QMenu*>(widget()->property(kEntryMenu).value<QObject*>())) {
            for (QAction* action : menu->actions()) {
                if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                    shown << action;
            }
        }
        return shown;
    }
};

QAccessibleInterface* menuEntriesFactory(const QString&, QObject* object)
{
    auto* button = qobject_cast<QToolButton*>(object);
    if (button && button->property(kEntryMenu).isValid())
        return new MenuEntriesAccessible(button);
    return nullptr;
}

} // namespace

void offerMenuEntries(QToolButton& button, QMenu& menu)
{
    static const bool installed = [] {
        QAccessible::installFactory(menuEntriesFactory);
        return true;
    }();
    Q_UNUSED(installed);
    button.setProperty(kEntryMenu, QVariant::fromValue<QObject*>(&menu));
    // A node made for the button before (its name was set while accessibility was on) gives way to this one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&button))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QObject::connect(&button, &QToolButton::clicked, &menu, [&button, &menu] {
        menu.popup(button.mapToGlobal(QPoint(0, button.height())));
    });
}

} // namespace orvane
