#include "ui/pages/settings/devices/login_history_model.h"

#include "ui/pages/settings/devices/device_texts.h"

namespace orvane {

using namespace Qt::StringLiterals;

QString LoginHistoryModel::textOr(const QJsonObject& record, const QString& column, const QString& fallback)
{
    const QJsonValue value = record.value(column);
    return value.isString() ? value.toString() : fallback;
}

QString LoginHistoryModel::deviceText(const QJsonObject& record)
{
    return textOr(record, u"device_name"_s, t(text::devices::kUnknown)) + u" ("_s
        + textOr(record, u"platform"_s, u"unknown"_s) + u')';
}

QString LoginHistoryModel::idOf(const QJsonObject& record) const
{
    const QJsonValue id = record.value(u"id"_s);
    if (!id.isUndefined() && !id.isNull())
        return id.toVariant().toString();
    return record.value(u"logged_in_at"_s).toVariant().toString() + u'|' + textOr(record, u"device_id"_s, QString());
}

QVariant LoginHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return deviceText(rowAt(index.row()));
    return {};
}

} // namespace orvane
