#include "ui/kit/accessible_scroll_area.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace orvane {
namespace {

class BoundedScrollAreaAccessible final : public QAccessibleWidget {
public:
    explicit BoundedScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport(); }
    int childCount() const override { return int(parts().size()); }

    QAccessibleInterface* child(int index) const override
    {
        // The index was counted in an earlier request: what went since is no child.
        return QAccessible::queryAccessibleInterface(parts().value(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(parts().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!area()->isVisible())
            return nullptr;
        for (QWidget* part : parts()) {
            if (QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(part);
        }
        return nullptr;
    }

private:
    QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(widget()); }

    QWidgetList parts() const
    {
        QWidgetList shown;
        if (QWidget* viewport = area()->viewport())
            shown << viewport;
        for (const QScrollBar* bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
            if (bar && bar->isVisible())
                shown << bar->parentWidget(); // the holder Qt keeps each bar in
        }
        if (QWidget* corner = area()->cornerWidget(); corner && corner->isVisible())
            shown << corner;
        return shown;
    }
};

} // namespace

QAccessibleInterface* boundedScrollAreaAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new BoundedScrollAreaAccessible(area) : nullptr;
}

} // namespace orvane
