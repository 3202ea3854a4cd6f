#include "ui/kit/tab_order.h"

#include <QApplication>
#include <QWidget>

namespace orvane {
namespace {

// The controls inside `part` that Tab stops at, in the order of the focus chain; a control made of others (a spin
// box and its field) counts once.
QList<QWidget*> stopsIn(QWidget& part)
{
    QList<QWidget*> stops;
    const QWidget* compound = nullptr;
    QWidget* window = part.window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        const bool inside = w == &part || part.isAncestorOf(w);
        if (inside && (w->focusPolicy() & Qt::TabFocus) && !(compound && compound->isAncestorOf(w))) {
            stops.append(w);
            if (w->focusProxy() && w->isAncestorOf(w->focusProxy()))
                compound = w;
        }
    }
    return stops;
}

// Whether `control`, inside `part`, shows with it: on screen, with room to show, where the part is; else as far as
// can be told before the part shows.
bool showsWith(const QWidget& control, const QWidget& part)
{
    return control.isVisibleTo(&part) && (!part.isVisible() || !control.size().isEmpty());
}

bool takesTheKeysIn(const QWidget& control, const QWidget& part)
{
    return (control.focusPolicy() & Qt::TabFocus) && control.isEnabled() && showsWith(control, part);
}

// Shows `coming` where `leaving` stands, before the swap: what a part shows may hang on its size (a rail on a wide
// window, a bar on a narrow one), so it is known only once the part is up, at its size.
void bringUpInPlaceOf(QWidget& coming, const QWidget& leaving)
{
    if (coming.isVisible() || coming.isWindow() || !leaving.isVisible())
        return;
    if (coming.parentWidget() == leaving.parentWidget())
        coming.setGeometry(leaving.geometry());
    coming.show();
}

} // namespace

QWidget* firstShownTabStop(QWidget& holder)
{
    for (QWidget* w = holder.nextInFocusChain(); w && w != &holder; w = w->nextInFocusChain())
        if (holder.isAncestorOf(w) && takesTheKeysIn(*w, holder))
            return w;
    return nullptr;
}

QWidget* previousShownTabStop(QWidget& part)
{
    for (QWidget* w = part.previousInFocusChain(); w && w != &part; w = w->previousInFocusChain())
        if (!part.isAncestorOf(w) && w->isVisible() && takesTheKeysIn(*w, *w))
            return w;
    return nullptr;
}

void swapKeepingKeys(QWidget& holder, QWidget& leaving, QWidget& coming, const std::function<void()>& swap,
                     KeysAcrossSwap how)
{
    const QWidget* focused = QApplication::focusWidget();
    QWidget* next = nullptr;
    if (focused && (focused == &leaving || leaving.isAncestorOf(focused))) {
        // Before `leaving` hides: the keys go straight where they end, and nowhere in between.
        bringUpInPlaceOf(coming, leaving);
        QWidget* remembered = how.backWhereTheyWere ? coming.focusWidget() : nullptr;
        if (remembered && remembered != &coming && takesTheKeysIn(*remembered, coming))
            next = remembered;
        if (!next)
            next = firstShownTabStop(coming);
        if (!next)
            next = how.stayInComingPart ? &coming : previousShownTabStop(holder);
    }
    if (next)
        next->setFocus(Qt::OtherFocusReason);
    swap();
}

void chainTabStops(const QList<QWidget*>& parts)
{
    QWidget* previous = nullptr;
    for (QWidget* part : parts) {
        if (!part)
            continue;
        if (previous && part->focusPolicy() == Qt::NoFocus && !part->focusProxy()) {
            // Qt orders stops only: a part that is none takes its place for the while, so that what orders its own
            // controls after it (a list placing its rows) finds them here.
            part->setFocusPolicy(Qt::TabFocus);
            QWidget::setTabOrder(previous, part);
            part->setFocusPolicy(Qt::NoFocus);
        }
        for (QWidget* stop : stopsIn(*part)) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

void takeTabPlace(QWidget& made, QWidget& replaced)
{
    // Qt orders stops only: the replaced widget stands in as one for the while, so that a part without controls
    // still marks its place.
    const Qt::FocusPolicy policy = replaced.focusPolicy();
    if (policy == Qt::NoFocus)
        replaced.setFocusPolicy(Qt::TabFocus);
    chainTabStops({&replaced, &made});
    replaced.setFocusPolicy(policy);
}

} // namespace orvane
