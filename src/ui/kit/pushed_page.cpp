#include "ui/kit/pushed_page.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace orvane {
namespace {

QWidget* firstShownStop(QWidget& holder)
{
    for (QWidget* w = holder.nextInFocusChain(); w && w != &holder; w = w->nextInFocusChain())
        if (holder.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

} // namespace

void showPushedPage(QWidget& page, const QWidget* covered, const std::function<void()>& makeCurrent)
{
    QWidget& holder = *page.parentWidget();
    QPointer<QWidget> opener = QApplication::focusWidget();
    if (opener && covered && covered->isAncestorOf(opener)) {
        page.show(); // before the page it covers hides with the keys
        if (QWidget* first = firstShownStop(page))
            first->setFocus(Qt::OtherFocusReason);
    }
    makeCurrent();
    QObject::connect(&page, &QObject::destroyed, &holder, [&holder, opener] {
        // A turn later: the page beneath shows once the deletion is over.
        QMetaObject::invokeMethod(&holder, [&holder, opener] {
            const QWidget* focus = QApplication::focusWidget();
            if (focus && focus->isVisible())
                return; // the keys have found a place meanwhile
            if (opener && opener->isVisible() && opener->isEnabled())
                opener->setFocus(Qt::OtherFocusReason);
            else if (QWidget* first = firstShownStop(holder))
                first->setFocus(Qt::OtherFocusReason);
        }, Qt::QueuedConnection);
    });
}

} // namespace orvane
