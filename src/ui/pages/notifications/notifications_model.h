#pragma once

#include "core/records/app_notification.h"
#include "ui/kit/keyed_rows_model.h"

namespace orvane {

// The notifications page's list, newest first; a reload diffs by notification id.
class NotificationsModel final : public KeyedRowsModel<AppNotification> {
public:
    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QString idOf(const AppNotification& notification) const override { return notification.id.value_or(QString()); }
};

} // namespace orvane
