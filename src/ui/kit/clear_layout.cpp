#include "ui/kit/clear_layout.h"

#include <QLayout>
#include <QWidget>

namespace orvane {

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* child = item->layout())
            clearLayout(child);
        delete item;
    }
}

} // namespace orvane
