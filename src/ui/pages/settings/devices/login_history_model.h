#pragma once

#include "ui/kit/keyed_rows_model.h"

#include <QJsonObject>

namespace orvane {

// The sign-ins of the login history, newest first, as the server sends them; "Load More" appends a page.
class LoginHistoryModel final : public KeyedRowsModel<QJsonObject> {
public:
    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A text column of a record, or the fallback where it holds no text.
    static QString textOr(const QJsonObject& record, const QString& column, const QString& fallback);
    static QString deviceText(const QJsonObject& record); // "name (platform)"

protected:
    QString idOf(const QJsonObject& record) const override;
};

} // namespace orvane
