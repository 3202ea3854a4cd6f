#include "cloud/sync/synced_table_catalogue.h"

#include "core/synced_table_names.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>

namespace orvane::synced {

using namespace Qt::StringLiterals;

namespace {

const QHash<QString, TableIdentity>& identities()
{
    static const QHash<QString, TableIdentity> all = [] {
        QHash<QString, TableIdentity> map;
        const auto add = [&map](TableIdentity entry) { map.insert(entry.name, std::move(entry)); };
        add({u"usage_events"_s, {u"device_id"_s, u"category"_s, u"key"_s, u"start_time"_s},
             {u"user_id"_s, u"device_id"_s, u"category"_s, u"key"_s, u"start_time"_s}, u"id"_s,
             {u"start_time"_s, u"device_id"_s, u"category"_s, u"key"_s}});
        add({u"slug_aliases"_s, {u"key"_s}, {u"user_id"_s, u"key"_s}, u"key"_s, {u"key"_s}});
        add({u"app_limits"_s, {u"app_key"_s}, {u"user_id"_s, u"app_key"_s}, u"app_key"_s, {u"app_key"_s}});
        add({u"usage_types"_s, {u"id"_s}, {u"id"_s, u"user_id"_s}, u"id"_s, {u"id"_s}});
        add({u"app_usage_types"_s, {u"category"_s, u"key"_s}, {u"user_id"_s, u"category"_s, u"key"_s}, u"id"_s,
             {u"key"_s, u"category"_s}});
        add({u"app_settings"_s, {u"key"_s}, {u"user_id"_s, u"key"_s}, u"key"_s, {u"key"_s}});
        for (const QString& table : {u"tasks"_s, u"task_sessions"_s, u"activity_blocks"_s, u"ai_reports"_s,
                                     u"goals"_s, u"goal_records"_s})
            add({table, {u"id"_s}, {u"id"_s}, u"id"_s, {u"id"_s}});
        return map;
    }();
    return all;
}

const TableIdentity& identifiedById()
{
    static const TableIdentity byId{{}, {u"id"_s}, {u"id"_s}, u"id"_s, {u"id"_s}};
    return byId;
}

// The columns sent up as UTC texts.
QStringList uploadTimeColumns(const QString& table)
{
    if (table == u"usage_events"_s || table == u"task_sessions"_s)
        return {u"start_time"_s, u"end_time"_s};
    if (table == u"tasks"_s)
        return {u"start_time"_s, u"end_time"_s, u"last_resume_time"_s, u"due_date"_s, u"completed_at"_s};
    return {};
}

const QStringList& downloadTimeColumns()
{
    static const QStringList columns{u"start_time"_s, u"end_time"_s, u"last_resume_time"_s, u"due_date"_s,
                                     u"completed_at"_s};
    return columns;
}

std::optional<qint64> parseIsoMs(const QString& text)
{
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    return at.toMSecsSinceEpoch();
}

bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QVariant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return qint64(value.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return qint64(number);
        return number;
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QVariant();
    }
}

QJsonValue toJson(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    if (isInteger(value))
        return value.toLongLong();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value.toString();
    }
}

} // namespace

const QStringList& tableNames()
{
    return syncedTableNames();
}

const TableIdentity& identity(const QString& table)
{
    const auto it = identities().constFind(table);
    return it == identities().constEnd() ? identifiedById() : *it;
}

bool isSynced(const QString& table)
{
    return identities().contains(table);
}

bool isKeyedByDevice(const QString& table)
{
    return identity(table).businessKeys.contains(u"device_id"_s);
}

qint64 safeParseInt(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (isInteger(value))
        return value.toLongLong();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) ? qint64(std::trunc(number)) : 0;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 parsed = value.toString().toLongLong(&ok);
        return ok ? parsed : 0;
    }
    default:
        return 0;
    }
}

qint64 safeParseInt(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        return std::isfinite(number) ? qint64(std::trunc(number)) : 0;
    }
    if (value.isString())
        return safeParseInt(QVariant(value.toString()));
    return 0;
}

bool isDeleted(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isInteger(value))
        return value.toLongLong() == 1;
    if (value.typeId() == QMetaType::QString)
        return value.toString() == u"true"_s || value.toString() == u"1"_s;
    return false;
}

QString recordId(const QString& table, const QVariantMap& row)
{
    QStringList parts;
    for (const QString& column : identity(table).businessKeys) {
        const QVariant value = row.value(column);
        parts.append(value.isValid() && !value.isNull() ? value.toString() : QString());
    }
    return parts.join(u'|');
}

QVariantList matchArgs(const QString& table, const QVariantMap& serverRow)
{
    QVariantList args;
    for (const QString& column : identity(table).matchColumns) {
        const QVariant value = serverRow.value(column);
        if (table == u"usage_events"_s && column == u"start_time"_s)
            args.append(isInteger(value) ? value.toLongLong() : qint64(0));
        else
            args.append(value);
    }
    return args;
}

QJsonObject toServerRow(const QString& table, const QVariantMap& localRow, const QString& userId, qint64 nowMs)
{
    QJsonObject row;
    for (auto it = localRow.constBegin(); it != localRow.constEnd(); ++it)
        row.insert(it.key(), toJson(it.value()));
    row.insert(u"user_id"_s, userId);
    row.remove(u"local_updated_at"_s);
    row.remove(u"is_synced"_s);
    for (const QString& column : {u"updated_at"_s, u"created_at"_s}) {
        const QJsonValue value = row.value(column);
        if (value.isString())
            row.insert(column, parseIsoMs(value.toString()).value_or(nowMs));
    }
    for (const QString& column : uploadTimeColumns(table)) {
        const QVariant value = localRow.value(column);
        if (isInteger(value)) {
            row.insert(column, QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC)
                                   .toString(Qt::ISODateWithMs));
        }
    }
    return row;
}

QVariantMap fromServerRow(const QJsonObject& serverRow)
{
    QVariantMap row;
    for (auto it = serverRow.constBegin(); it != serverRow.constEnd(); ++it) {
        if (it.key() == u"user_id"_s || it.key() == u"is_global"_s)
            continue;
        QVariant value = fromJson(it.value());
        if (it.value().isString() && downloadTimeColumns().contains(it.key())) {
            if (const auto ms = parseIsoMs(it.value().toString()))
                value = *ms;
        }
        row.insert(it.key(), value);
    }
    return row;
}

QList<QVariantMap> deduplicate(const QString& table, const QList<QVariantMap>& rows)
{
    QList<QVariantMap> kept;
    QHash<QString, qsizetype> positionById;
    for (const QVariantMap& row : rows) {
        const QString id = recordId(table, row);
        const auto it = positionById.constFind(id);
        if (it == positionById.constEnd()) {
            positionById.insert(id, kept.size());
            kept.append(row);
        } else if (safeParseInt(row.value(u"local_updated_at"_s))
                   > safeParseInt(kept[*it].value(u"local_updated_at"_s))) {
            kept[*it] = row;
        }
    }
    return kept;
}

} // namespace orvane::synced
