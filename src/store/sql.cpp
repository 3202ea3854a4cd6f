#include "store/sql.h"

#include "core/uuid_v7.h"

#include <SQLiteCpp/Exception.h>

#include <string_view>

using namespace Qt::StringLiterals;

namespace orvane::sql {

namespace {

SQLite::Statement prepare(SQLite::Database& db, const QString& query, const QVariantList& values)
{
    SQLite::Statement statement(db, query.toStdString());
    bindValues(statement, values);
    return statement;
}

} // namespace

void bindValue(SQLite::Statement& statement, int index, const QVariant& value)
{
    if (value.isNull()) {
        statement.bind(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        statement.bind(index, static_cast<int32_t>(value.toBool() ? 1 : 0));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(index, value.toDouble());
        break;
    default:
        statement.bind(index, value.toString().toStdString());
        break;
    }
}

void bindValues(SQLite::Statement& statement, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        bindValue(statement, static_cast<int>(i + 1), values[i]);
}

int execute(SQLite::Database& db, const QString& query, const QVariantList& values)
{
    auto statement = prepare(db, query, values);
    return statement.exec();
}

QVariant scalar(SQLite::Database& db, const QString& query, const QVariantList& values)
{
    auto statement = prepare(db, query, values);
    if (!statement.executeStep())
        return {};
    return value(statement.getColumn(0));
}

QList<QVariantMap> rows(SQLite::Database& db, const QString& query, const QVariantList& values)
{
    QList<QVariantMap> result;
    forEachRow(db, query, values, [&result](const QVariantMap& row) { result.append(row); });
    return result;
}

void forEachRow(SQLite::Database& db, const QString& query, const QVariantList& values,
                const std::function<void(const QVariantMap& row)>& visit)
{
    auto statement = prepare(db, query, values);
    QStringList names; // read once: a name per column and row would cost more than most values
    for (int i = 0; i < statement.getColumnCount(); ++i)
        names.append(QString::fromUtf8(statement.getColumnName(i)));
    while (statement.executeStep()) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names[i], value(statement.getColumn(i)));
        visit(row);
    }
}

QVariantMap currentRow(const SQLite::Statement& statement)
{
    QVariantMap row;
    for (int i = 0; i < statement.getColumnCount(); ++i)
        row.insert(QString::fromUtf8(statement.getColumnName(i)), value(statement.getColumn(i)));
    return row;
}

QVariant value(const SQLite::Column& column)
{
    // SQLiteCpp's type codes are not constant expressions, so no switch.
    if (column.isInteger())
        return QVariant::fromValue<qint64>(column.getInt64());
    if (column.isFloat())
        return column.getDouble();
    if (column.isText())
        return QString::fromUtf8(column.getText());
    if (column.isBlob())
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    return {};
}

QString text(const SQLite::Column& column)
{
    return column.isNull() ? QString() : QString::fromUtf8(column.getText());
}

std::optional<QString> optionalText(const SQLite::Column& column)
{
    if (column.isNull())
        return std::nullopt;
    return QString::fromUtf8(column.getText());
}

qint64 integer(const SQLite::Column& column)
{
    return column.isNull() ? 0 : column.getInt64();
}

QString placeholders(qsizetype count)
{
    QString list;
    for (qsizetype i = 0; i < count; ++i)
        list += i == 0 ? u"?"_s : u", ?"_s;
    return list;
}

bool tryExecute(SQLite::Database& db, const QString& query)
{
    try {
        db.exec(query.toStdString());
        return true;
    } catch (const SQLite::Exception&) {
        return false;
    }
}

QString newUuid()
{
    return newUuidV7Text();
}

namespace {
constexpr std::string_view kCreateIndex = "CREATE INDEX ";
} // namespace

void createIndexIfMissing(SQLite::Database& db, const std::string& createIndex)
{
    db.exec(std::string(kCreateIndex) + "IF NOT EXISTS " + createIndex.substr(kCreateIndex.size()));
}

void createOrReplaceTrigger(SQLite::Database& db, const QString& name, const QString& rest)
{
    const QString statement = u"CREATE TRIGGER "_s + name + QLatin1Char(' ') + rest;
    const QVariant stored = scalar(db, u"SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"_s, {name});
    if (stored.isValid() && stored.toString() == statement)
        return;
    if (stored.isValid())
        db.exec("DROP TRIGGER " + name.toStdString());
    db.exec(statement.toStdString());
}

void createUsageEventsTrigger(SQLite::Database& db, const char* name, const QString& event, const QString& when,
                              const QString& body)
{
    createOrReplaceTrigger(db, QLatin1String(name),
                           u"AFTER %1 ON usage_events WHEN %2 BEGIN %3 END"_s.arg(event, when, body));
}

QString indexName(const std::string& createIndex)
{
    const std::string rest = createIndex.substr(kCreateIndex.size());
    return QString::fromStdString(rest.substr(0, rest.find(' ')));
}

} // namespace orvane::sql
