#include "ui/kit/accessible_click.h"

#include "ui/kit/accessible_actions.h"
#include "ui/kit/accessible_choice.h"
#include "ui/kit/accessible_label.h"
#include "ui/kit/accessible_scroll_area.h"
#include "ui/kit/accessible_slider.h"
#include "ui/kit/in_view_accessible.h"
#include "ui/kit/working_control.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

namespace orvane {
namespace {

class ClickingButtonAccessible final : public InViewAccessibleWidget {
public:
    explicit ClickingButtonAccessible(QAbstractButton* button) : InViewAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QAccessible::Role role() const override
    {
        if (button()->isCheckable())
            return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = InViewAccessibleWidget::state();
        const QAbstractButton* b = button();
        state.checkable = b->isCheckable();
        state.checked = b->isChecked();
        if (const auto* box = qobject_cast<const QCheckBox*>(b); box && !b->isChecked())
            state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        state.pressed = b->isDown();
        if (const std::optional<bool> selected = accessibleSelected(*b)) {
            state.selectable = true;
            state.selected = *selected;
        }
        if (const auto* push = qobject_cast<const QPushButton*>(b))
            state.defaultButton = push->isDefault();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = withoutMnemonics(button()->text());
        }
        return text.isEmpty() ? InViewAccessibleWidget::text(kind) : text;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled() && !isWorking(*widget()))
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == toggleAction()) {
            if (!isWorking(*widget()))
                button()->click(); // does nothing while disabled, as a click would
        }
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

bool opensMenu(const QAbstractButton& button)
{
    if (const auto* tool = qobject_cast<const QToolButton*>(&button))
        return tool->menu() || tool->popupMode() != QToolButton::DelayedPopup;
    if (const auto* push = qobject_cast<const QPushButton*>(&button))
        return push->menu() != nullptr;
    return false;
}

QAccessibleInterface* clickingButtonFactory(const QString& className, QObject* object)
{
    // Asked once per class up the hierarchy, most derived first: answer for the first and let the rest pass.
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button) {
        if (QAccessibleInterface* area = boundedScrollAreaAccessible(className, object))
            return area;
        if (QAccessibleInterface* slider = inViewSliderAccessible(object))
            return slider;
        if (QAccessibleInterface* label = inViewLabelAccessible(object))
            return label;
        if (QAccessibleInterface* combo = choosingComboAccessible(object))
            return combo;
        return inViewPlainAccessible(className, object);
    }
    if (opensMenu(*button))
        return nullptr;
    return new ClickingButtonAccessible(button);
}

} // namespace

void installClickingButtonAccessibility()
{
    QAccessible::installFactory(clickingButtonFactory);
}

} // namespace orvane
