#pragma once

#include "ui/kit/keyed_rows_model.h"

#include <QJsonObject>

namespace orvane {

// The sign-ins of the login history, newest first, as the server sends them; "Load More" appends a page.
class LoginHistoryModel final : public KeyedRowsModel<QJsonObject> {
public:
    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QString deviceText(const QJsonObject& record); // "name (platform)"

protected:
    QString idOf(const QJsonObject& record) const override;
};

} // namespace orvane
