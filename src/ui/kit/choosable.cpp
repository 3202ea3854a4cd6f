#include "ui/kit/choosable.h"

#include "ui/style/theme_roles.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace orvane {
namespace {

constexpr QStringView kChoiceName = u"choiceKeys";

// The ring around the focused widget: a focus frame, which stays out of the accessibility tree and follows the
// widget's place and size.
class FocusRing final : public QFocusFrame {
public:
    explicit FocusRing(QWidget& widget) : QFocusFrame(widget.parentWidget())
    {
        setWidget(&widget);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), themeColor(ColorRole::Accent)); }
};

// Chooses its widget on Space and Enter while the widget itself has the focus (keys that a child, a field say,
// passes up are not the widget's), and shows the ring while it has.
class ChoiceKeys final : public QObject {
public:
    ChoiceKeys(std::function<void()> choose, QWidget& widget) : QObject(&widget), choose(std::move(choose))
    {
        setObjectName(kChoiceName.toString());
        widget.installEventFilter(this);
    }
    ~ChoiceKeys() override { delete m_ring; }

    std::function<void()> choose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(parent());
        if (watched != widget)
            return false;
        if (event->type() == QEvent::FocusIn && !m_ring && widget->parentWidget())
            m_ring = new FocusRing(*widget);
        else if (event->type() == QEvent::FocusOut)
            delete m_ring;
        if (event->type() != QEvent::KeyPress || !choose || !widget->hasFocus())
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

private:
    QPointer<FocusRing> m_ring;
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
