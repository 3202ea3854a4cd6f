#include "ui/pages/notifications/notifications_model.h"

namespace orvane {

QVariant NotificationsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppNotification& notification = rowAt(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return notification.title;
    if (role == Qt::ToolTipRole)
        return notification.body;
    return {};
}

} // namespace orvane
