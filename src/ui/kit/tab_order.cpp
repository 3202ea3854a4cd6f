#include "ui/kit/tab_order.h"

#include <QWidget>

namespace orvane {
namespace {

// The controls inside `part` that Tab stops at, in the order of the focus chain; a control made of others (a spin
// box and its field) counts once.
QList<QWidget*> stopsIn(QWidget& part)
{
    QList<QWidget*> stops;
    const QWidget* compound = nullptr;
    QWidget* w = &part;
    do {
        const bool inside = w == &part || part.isAncestorOf(w);
        if (inside && (w->focusPolicy() & Qt::TabFocus) && !(compound && compound->isAncestorOf(w))) {
            stops.append(w);
            if (w->focusProxy() && w->isAncestorOf(w->focusProxy()))
                compound = w;
        }
        w = w->nextInFocusChain();
    } while (w && w != &part);
    return stops;
}

} // namespace

void chainTabStops(const QList<QWidget*>& parts)
{
    QWidget* previous = nullptr;
    for (QWidget* part : parts) {
        if (!part)
            continue;
        for (QWidget* stop : stopsIn(*part)) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

} // namespace orvane
