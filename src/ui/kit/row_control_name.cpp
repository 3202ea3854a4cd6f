#include "ui/kit/row_control_name.h"

#include <QWidget>

namespace orvane {

QString nameForRow(const QString& action, const QString& row)
{
    return row.isEmpty() ? action : action + u' ' + row;
}

void nameForRow(const QList<QWidget*>& controls, const QString& row)
{
    for (QWidget* control : controls)
        if (control)
            control->setAccessibleName(nameForRow(control->accessibleName(), row));
}

} // namespace orvane
