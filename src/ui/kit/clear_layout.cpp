#include "ui/kit/clear_layout.h"

#include <QLayout>
#include <QWidget>

namespace orvane {

void clearLayout(QLayout* layout, WidgetRemoval removal)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            if (removal == WidgetRemoval::Now) {
                delete widget;
            } else {
                widget->hide();
                widget->deleteLater();
            }
        } else if (QLayout* child = item->layout()) {
            clearLayout(child, removal);
        }
        delete item;
    }
}

} // namespace orvane
