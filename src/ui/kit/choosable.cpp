#include "ui/kit/choosable.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace orvane {
namespace {

constexpr QStringView kChoiceName = u"choiceKeys";

// Chooses its widget on Space and Enter while the widget itself has the focus (keys that a child, a field say,
// passes up are not the widget's).
class ChoiceKeys final : public QObject {
public:
    ChoiceKeys(std::function<void()> choose, QWidget& widget) : QObject(&widget), choose(std::move(choose))
    {
        setObjectName(kChoiceName.toString());
        widget.installEventFilter(this);
    }

    std::function<void()> choose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(parent());
        if (watched != widget || event->type() != QEvent::KeyPress || !choose || !widget->hasFocus())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool choosing = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!choosing || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        if (!key->isAutoRepeat()) {
            const std::function<void()> run = choose; // the choice may offer a new one
            run();
        }
        return true;
    }
};

} // namespace

void offerChoice(QWidget& widget, QAccessible::Role role, std::function<void()> choose, QList<AccessibleAction> more)
{
    auto* keys = dynamic_cast<ChoiceKeys*>(widget.findChild<QObject*>(kChoiceName.toString(), Qt::FindDirectChildrenOnly));
    if (!keys)
        keys = new ChoiceKeys(nullptr, widget);
    keys->choose = choose;
    widget.setFocusPolicy(choose ? Qt::TabFocus : Qt::NoFocus);
    if (choose)
        more.prepend({QAccessibleActionInterface::pressAction(), std::move(choose)});
    offerActions(widget, role, std::move(more));
}

} // namespace orvane
