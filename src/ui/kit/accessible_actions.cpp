#include "ui/kit/accessible_actions.h"

#include "ui/kit/in_view_accessible.h"

#include <QPointer>
#include <QWidget>

namespace orvane {
namespace {

constexpr const char* kOffersActions = "offersAccessibleActions";
constexpr const char* kSelected = "accessibleSelected";
constexpr QStringView kActionListName = u"accessibleActions";

// Holds a widget's actions as its child, so that they go with it.
class AccessibleActionList final : public QObject {
public:
    AccessibleActionList(QAccessible::Role role, QList<AccessibleAction> actions, QObject* parent)
        : QObject(parent), role(role), actions(std::move(actions))
    {
        setObjectName(kActionListName.toString());
    }

    QAccessible::Role role;
    QList<AccessibleAction> actions;
};

AccessibleActionList* actionListOf(const QObject& widget)
{
    return dynamic_cast<AccessibleActionList*>(
        widget.findChild<QObject*>(kActionListName.toString(), Qt::FindDirectChildrenOnly));
}

class ActionsAccessible final : public InViewAccessibleWidget {
public:
    ActionsAccessible(QWidget* widget, QAccessible::Role role) : InViewAccessibleWidget(widget, role) {}

    QStringList actionNames() const override
    {
        QStringList names;
        if (const AccessibleActionList* list = actionListOf(*widget()); list && widget()->isEnabled()) {
            for (const AccessibleAction& action : list->actions)
                names << action.name;
        }
        return names;
    }

    void doAction(const QString& name) override
    {
        const AccessibleActionList* list = actionListOf(*widget());
        if (!list || !widget()->isEnabled())
            return;
        for (const AccessibleAction& action : list->actions) {
            if (action.name == name) {
                const std::function<void()> run = action.run; // the action may replace the list
                run();
                return;
            }
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QAccessible::State state() const override
    {
        QAccessible::State state = InViewAccessibleWidget::state();
        if (const std::optional<bool> selected = accessibleSelected(*widget())) {
            state.selectable = true;
            state.selected = *selected;
        }
        return state;
    }
};

QAccessibleInterface* actionsFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !offersActions(*widget))
        return nullptr;
    const AccessibleActionList* list = actionListOf(*widget);
    return list ? new ActionsAccessible(widget, list->role) : nullptr;
}

} // namespace

void offerActions(QWidget& widget, QAccessible::Role role, QList<AccessibleAction> actions)
{
    static const bool installed = [] {
        QAccessible::installFactory(actionsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    const bool offeredBefore = offersActions(widget);
    delete actionListOf(widget);
    new AccessibleActionList(role, std::move(actions), &widget);
    widget.setProperty(kOffersActions, true);
    // A node made for the widget before (setting its name makes one) gives way to this one.
    if (!offeredBefore) {
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
        if (made && !dynamic_cast<ActionsAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

bool offersActions(const QWidget& widget)
{
    return widget.property(kOffersActions).toBool();
}

std::optional<bool> accessibleSelected(const QWidget& widget)
{
    const QVariant selected = widget.property(kSelected);
    return selected.isValid() ? std::optional(selected.toBool()) : std::nullopt;
}

void setAccessibleSelected(QWidget& widget, bool selected)
{
    const QVariant before = widget.property(kSelected);
    widget.setProperty(kSelected, selected);
    if (before.isValid() && before.toBool() == selected)
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(&widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace orvane
