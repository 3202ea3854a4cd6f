#include "support/standin/table_store.h"

#include "support/standin/standin_clock.h"
#include "support/standin/standin_http_error.h"
#include "support/standin/value_compare.h"

#include <QUuid>

#include <optional>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

const QString kId = u"id"_s;
const QString kServerUpdatedAt = u"server_updated_at"_s;

StandinHttpError policyViolation(const StandinCaller& caller, const QString& table, const QString& what)
{
    // Anonymous callers get 401, signed-in ones 403, as the REST service answers.
    return StandinHttpError::table(caller.isAnonymous() ? 401 : 403, u"42501"_s,
                                   u"new row violates row-level security policy%1 for table \"%2\""_s.arg(what, table));
}

StandinHttpError whereRequired(const QString& verb)
{
    return StandinHttpError::table(400, u"21000"_s, u"%1 requires a WHERE clause"_s.arg(verb));
}

StandinHttpError duplicateId(const QString& table)
{
    return StandinHttpError::table(409, u"23505"_s,
                                   u"duplicate key value violates unique constraint \"%1_pkey\""_s.arg(table));
}

bool isNull(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined();
}

// A value as a hash key that keeps texts and other types apart ("1" is not 1).
QString valueKey(const QJsonValue& value)
{
    return value.isString() ? u's' + value.toString() : u'v' + standin::valueText(value);
}

QString joinedKey(const QJsonObject& row, const QStringList& columns)
{
    QStringList parts;
    for (const QString& column : columns)
        parts.append(valueKey(row.value(column)));
    return parts.join(u'\x1f');
}

// The row's values in the columns as one hash key; none when one is NULL, since NULL never equals anything
// and so a row with a NULL key column never conflicts. For the primary key's columns, the key of its index.
std::optional<QString> conflictKey(const QJsonObject& row, const QStringList& columns)
{
    for (const QString& column : columns) {
        if (isNull(row.value(column)))
            return std::nullopt;
    }
    return joinedKey(row, columns);
}

bool sameColumns(QStringList a, QStringList b)
{
    a.sort();
    b.sort();
    return a == b;
}

} // namespace

TableStore::TableStore(const StandinClock& clock) : m_clock(clock) {}

void TableStore::setPublicReadable(const QString& table, bool readable)
{
    if (readable)
        m_publicReadable.insert(table);
    else
        m_publicReadable.remove(table);
}

QString TableStore::ownerColumn(const QString& table)
{
    return table == u"profiles"_s ? kId : u"user_id"_s;
}

QStringList TableStore::primaryKey(const QString& table)
{
    if (table == u"usage_types"_s)
        return {kId, u"user_id"_s};
    return {kId};
}

TableStore::Table& TableStore::table(const QString& name)
{
    Table& table = m_tables[name];
    if (table.key.isEmpty())
        table.key = primaryKey(name);
    return table;
}

bool TableStore::owns(const StandinCaller& caller, const QString& table, const QJsonObject& row) const
{
    if (caller.admin)
        return true;
    if (caller.userId.isEmpty() || m_publicReadable.contains(table))
        return false;
    const QJsonValue owner = row.value(ownerColumn(table));
    return owner.isString() && owner.toString() == caller.userId;
}

bool TableStore::canRead(const StandinCaller& caller, const QString& table, const QJsonObject& row) const
{
    return m_publicReadable.contains(table) || owns(caller, table, row);
}

void TableStore::checkWritable(const StandinCaller& caller, const QString& table, const QJsonObject& row) const
{
    if (!owns(caller, table, row))
        throw policyViolation(caller, table, {});
}

QList<QJsonObject> TableStore::rows(const QString& table) const
{
    const auto it = m_tables.constFind(table);
    return it == m_tables.constEnd() ? QList<QJsonObject>() : it->rows;
}

QList<QJsonObject> TableStore::select(const StandinCaller& caller, const QString& table, const TableQuery& query) const
{
    const auto found = m_tables.constFind(table);
    if (found != m_tables.constEnd() && query.ordersByServerTime() && query.limit())
        return selectByServerTime(caller, table, *found, query);
    QList<QJsonObject> visible;
    for (const QJsonObject& row : rows(table)) {
        if (canRead(caller, table, row))
            visible.append(row);
    }
    return query.apply(visible);
}

QList<QJsonObject> TableStore::selectByServerTime(const StandinCaller& caller, const QString& name, const Table& table,
                                                 const TableQuery& query) const
{
    const auto stampOf = [&table](qsizetype position) -> std::optional<double> {
        const QJsonValue value = table.rows[position].value(kServerUpdatedAt);
        return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
    };
    if (!table.byServerTime) {
        std::vector<qsizetype> order(table.rows.size());
        for (qsizetype i = 0; i < table.rows.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const auto sa = stampOf(a);
            const auto sb = stampOf(b);
            if (sa != sb)
                return sb ? (sa && *sa < *sb) : bool(sa); // rows without a time last
            return standin::compareValues(table.rows[a].value(kId), table.rows[b].value(kId)) < 0;
        });
        table.byServerTime = std::move(order);
    }
    const std::vector<qsizetype>& order = *table.byServerTime;
    bool exclusive = false;
    bool exact = false;
    const std::optional<double> floor = query.serverTimeFloor(exclusive, exact);
    auto it = order.begin();
    if (floor) {
        it = std::partition_point(order.begin(), order.end(), [&](qsizetype position) {
            const auto stamp = stampOf(position);
            return stamp && (exclusive ? *stamp <= *floor : *stamp < *floor);
        });
    }
    QList<QJsonObject> result;
    qsizetype skip = query.offset();
    const qsizetype limit = *query.limit();
    for (; it != order.end() && result.size() < limit; ++it) {
        const QJsonObject& row = table.rows[*it];
        if (exact && stampOf(*it) != floor)
            break;
        if (!canRead(caller, name, row) || !query.matches(row))
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        result.append(row);
    }
    return result;
}

template <typename Write>
QList<QJsonObject> TableStore::write(const QString& name, Write write)
{
    Table& table = this->table(name);
    // A write appends rows, replaces rows in place (noted in `replaced`) or swaps in a whole new list once
    // nothing can fail any more; undoing it needs no more than that.
    const qsizetype size = table.rows.size();
    table.replaced.clear();
    QList<RowChange> changes;
    QList<QJsonObject> written;
    table.byServerTime.reset();
    try {
        written = write(table, changes);
    } catch (...) {
        for (auto it = table.replaced.crbegin(); it != table.replaced.crend(); ++it)
            table.rows[it->first] = it->second;
        table.rows.resize(size);
        table.replaced.clear();
        reindex(table);
        throw;
    }
    table.replaced.clear();
    if (m_listener) {
        for (const RowChange& change : changes)
            m_listener(change);
    }
    return written;
}

QList<QJsonObject> TableStore::insert(const StandinCaller& caller, const QString& name, const QList<QJsonObject>& rows,
                                      OnConflict onConflict, QStringList conflictColumns)
{
    if (conflictColumns.isEmpty() || sameColumns(conflictColumns, primaryKey(name)))
        conflictColumns = primaryKey(name);
    const bool onPrimaryKey = conflictColumns == primaryKey(name);
    const qint64 stamp = nextStamp();
    QList<QJsonObject> written = write(name, [&](Table& table, QList<RowChange>& changes) {
        // Other conflict columns than the primary key get an index, kept between writes that use the same columns;
        // the first row of a key wins.
        const QString indexName = conflictColumns.join(u',');
        for (auto other = table.byConflictKey.begin(); other != table.byConflictKey.end();) {
            other = other.key() == indexName ? std::next(other) : table.byConflictKey.erase(other);
        }
        QHash<QString, qsizetype> unused;
        const bool indexed = onConflict != OnConflict::Fail && !onPrimaryKey;
        if (indexed && !table.byConflictKey.contains(indexName)) {
            QHash<QString, qsizetype>& built = table.byConflictKey[indexName];
            for (qsizetype i = 0; i < table.rows.size(); ++i) {
                if (const auto key = conflictKey(table.rows[i], conflictColumns); key && !built.contains(*key))
                    built.insert(*key, i);
            }
        }
        QHash<QString, qsizetype>& byKey = indexed ? table.byConflictKey[indexName] : unused;
        QSet<qsizetype> touched;
        QList<QJsonObject> written;
        for (QJsonObject row : rows) {
            checkWritable(caller, name, row);
            qsizetype match = -1;
            const auto key = conflictKey(row, conflictColumns);
            if (onConflict != OnConflict::Fail && key)
                match = (onPrimaryKey ? table.positionByKey : byKey).value(*key, -1);
            if (match >= 0) {
                if (touched.contains(match))
                    throw StandinHttpError::table(400, u"21000"_s,
                                                  u"ON CONFLICT DO UPDATE command cannot affect row a second time"_s);
                if (!owns(caller, name, table.rows[match]))
                    throw policyViolation(caller, name, u" (USING expression)"_s);
                if (onConflict == OnConflict::Ignore)
                    continue;
                written.append(mergeRow(caller, name, table, match, row, stamp, changes));
                touched.insert(match);
                continue;
            }
            if (isNull(row.value(kId)))
                row.insert(kId, QUuid::createUuid().toString(QUuid::WithoutBraces));
            row.insert(kServerUpdatedAt, stamp);
            appendRow(name, table, row);
            const qsizetype position = table.rows.size() - 1;
            if (!onPrimaryKey && key && !byKey.contains(*key))
                byKey.insert(*key, position);
            touched.insert(position);
            written.append(row);
            changes.append({name, RowChange::Type::Insert, row, {}});
        }
        return written;
    });
    if (m_leftOutOfAnswers)
        written.removeIf([&](const QJsonObject& row) { return m_leftOutOfAnswers(name, row); });
    return written;
}

QList<QJsonObject> TableStore::update(const StandinCaller& caller, const QString& name, const TableQuery& query,
                                      const QJsonObject& changes)
{
    if (!query.hasFilters() && !caller.admin)
        throw whereRequired(u"UPDATE"_s);
    const qint64 stamp = nextStamp();
    return write(name, [&](Table& table, QList<RowChange>& log) {
        table.byConflictKey.clear(); // an update may change any column
        QList<QJsonObject> written;
        for (qsizetype i = 0; i < table.rows.size(); ++i) {
            if (owns(caller, name, table.rows[i]) && query.matches(table.rows[i]))
                written.append(mergeRow(caller, name, table, i, changes, stamp, log));
        }
        return written;
    });
}

QList<QJsonObject> TableStore::remove(const StandinCaller& caller, const QString& name, const TableQuery& query)
{
    if (!query.hasFilters() && !caller.admin)
        throw whereRequired(u"DELETE"_s);
    return write(name, [&](Table& table, QList<RowChange>& changes) {
        QList<QJsonObject> kept;
        QList<QJsonObject> removed;
        for (const QJsonObject& row : std::as_const(table.rows)) {
            if (owns(caller, name, row) && query.matches(row)) {
                removed.append(row);
                changes.append({name, RowChange::Type::Delete, {}, row});
            } else {
                kept.append(row);
            }
        }
        if (!removed.isEmpty()) {
            table.rows = kept;
            reindex(table);
        }
        return removed;
    });
}

QJsonObject TableStore::mergeRow(const StandinCaller& caller, const QString& name, Table& table, qsizetype index,
                                 const QJsonObject& changes, qint64 stamp, QList<RowChange>& log) const
{
    const QJsonObject existing = table.rows[index];
    QJsonObject merged = existing;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        merged.insert(it.key(), it.value());
    merged.insert(kServerUpdatedAt, stamp);
    checkWritable(caller, name, merged);
    if (isNull(merged.value(kId)))
        throw StandinHttpError::table(400, u"23502"_s,
                                      u"null value in column \"id\" of relation \"%1\" violates not-null "
                                      u"constraint"_s.arg(name));
    const QString oldKey = keyOf(table, existing);
    const QString newKey = keyOf(table, merged);
    if (newKey != oldKey) {
        if (table.positionByKey.contains(newKey))
            throw duplicateId(name);
        table.positionByKey.remove(oldKey);
        table.positionByKey.insert(newKey, index);
    }
    table.replaced.append({index, existing});
    table.rows[index] = merged;
    log.append({name, RowChange::Type::Update, merged, existing});
    return merged;
}

qint64 TableStore::nextStamp()
{
    // Two writes never share a time, so that "changed after t" never splits one write from another.
    m_lastStamp = std::max(m_clock.nowMs(), m_lastStamp + 1);
    return m_lastStamp;
}

QString TableStore::keyOf(const Table& table, const QJsonObject& row)
{
    return joinedKey(row, table.key);
}

void TableStore::appendRow(const QString& name, Table& table, const QJsonObject& row)
{
    const QString key = keyOf(table, row);
    if (table.positionByKey.contains(key))
        throw duplicateId(name);
    table.rows.append(row);
    table.positionByKey.insert(key, table.rows.size() - 1);
}

void TableStore::reindex(Table& table)
{
    table.byConflictKey.clear();
    table.byServerTime.reset();
    table.positionByKey.clear();
    for (qsizetype i = 0; i < table.rows.size(); ++i)
        table.positionByKey.insert(keyOf(table, table.rows[i]), i);
}

} // namespace orvane::test
