#include "ui/kit/focus_follows_scrolling.h"

#include "ui/kit/application_filter.h"
#include "ui/kit/in_view_accessible.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

namespace orvane {
namespace {

QPoint scrolledTo(const QAbstractScrollArea& area)
{
    return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()};
}

// The control of `area` that Tab would reach first (or last) among those wholly in its view; else partly in view.
QWidget* controlInView(QAbstractScrollArea& area, bool first)
{
    QWidget* viewport = area.viewport();
    QWidget* partly = nullptr;
    QWidget* found = nullptr;
    for (QWidget* w = viewport->nextInFocusChain(); w && w != viewport; w = w->nextInFocusChain()) {
        if (!viewport->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisibleTo(viewport) || isScrolledOutOfView(*w))
            continue;
        const QRect placed(w->mapTo(viewport, QPoint(0, 0)), w->size());
        if (viewport->rect().contains(placed)) {
            found = w;
            if (first)
                return found;
        } else if (!partly || !first) {
            partly = w;
        }
    }
    return found ? found : partly;
}

void followScroll(QAbstractScrollArea& area, QPoint before, QWidget* focus)
{
    const QPoint after = scrolledTo(area);
    if (after == before || QApplication::focusWidget() != focus || !isScrolledOutOfView(*focus))
        return;
    const bool down = after.y() > before.y() || (after.y() == before.y() && after.x() > before.x());
    if (QWidget* shown = controlInView(area, down))
        shown->setFocus(Qt::OtherFocusReason);
    else if (area.focusPolicy() & Qt::TabFocus)
        area.setFocus(Qt::OtherFocusReason);
}

class FocusFollowsScrolling final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* area = qobject_cast<QAbstractScrollArea*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (!area || !focus || focus == area || !area->isAncestorOf(focus))
            return false;
        // The area scrolls once it has the key, after this filter: look once it is done.
        QMetaObject::invokeMethod(
            area, [area, before = scrolledTo(*area), focus = QPointer<QWidget>(focus)] {
                if (focus)
                    followScroll(*area, before, focus);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void installFocusFollowsScrolling()
{
    installApplicationFilterOnce<FocusFollowsScrolling>();
}

} // namespace orvane
