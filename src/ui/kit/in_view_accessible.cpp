#include "ui/kit/in_view_accessible.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTextDocument>

namespace orvane {

QAccessible::State InViewAccessibleWidget::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (isScrolledOutOfView(*widget()))
        state.offscreen = true;
    // Qt counts a widget that hands the keys on (a scroll area's view, to its area) as focused with the one that
    // takes them: a screen reader looking for the focused node would find this unnamed one inside that control.
    if (state.focused && QApplication::focusWidget() != widget())
        state.focused = false;
    return state;
}

QString InViewAccessibleWidget::text(QAccessible::Text kind) const
{
    const QString tip = widget()->toolTip();
    if (kind != QAccessible::Description || !widget()->accessibleDescription().isEmpty() || !Qt::mightBeRichText(tip))
        return QAccessibleWidget::text(kind);
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

QAccessibleInterface* inViewPlainAccessible(const QString& className, QObject* object)
{
    // Asked with each class name up the hierarchy: a widget of a class of its own reaches "QWidget" only when no
    // factory made a node for its own class, as Qt's does for these two.
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1StringView("QWidget"))
        return new InViewAccessibleWidget(widget);
    // A frame here draws a card or a panel round controls: a group. Qt's role for it, a border, reaches a screen
    // reader as a frame, which it presents as a window of its own.
    if (className == QLatin1StringView("QFrame"))
        return new InViewAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

bool isScrolledOutOfView(const QWidget& widget)
{
    for (const QWidget* above = widget.parentWidget(); above; above = above->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(above->parentWidget());
        if (!area || area->viewport() != above)
            continue;
        const QRect placed(widget.mapTo(above, QPoint(0, 0)), widget.size());
        if (!placed.intersects(above->rect()))
            return true;
    }
    return false;
}

} // namespace orvane
