#include "support/standin/table_store.h"

#include "support/standin/standin_clock.h"
#include "support/standin/standin_http_error.h"

#include <QUuid>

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

bool sameKey(const QJsonObject& a, const QJsonObject& b, const QStringList& columns)
{
    for (const QString& column : columns) {
        const QJsonValue va = a.value(column);
        // NULL never equals anything, so a row with a NULL key column never conflicts.
        if (va.isNull() || va.isUndefined() || va != b.value(column))
            return false;
    }
    return true;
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

void TableStore::checkUniqueId(const QList<QJsonObject>& rows, const QString& table, qsizetype index)
{
    const QJsonValue id = rows[index].value(kId);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i != index && rows[i].value(kId) == id)
            throw StandinHttpError::table(409, u"23505"_s,
                                          u"duplicate key value violates unique constraint \"%1_pkey\""_s.arg(table));
    }
}

QList<QJsonObject> TableStore::select(const StandinCaller& caller, const QString& table, const TableQuery& query) const
{
    QList<QJsonObject> visible;
    for (const QJsonObject& row : m_tables.value(table)) {
        if (canRead(caller, table, row))
            visible.append(row);
    }
    return query.apply(visible);
}

QList<QJsonObject> TableStore::insert(const StandinCaller& caller, const QString& table, const QList<QJsonObject>& rows,
                                      OnConflict onConflict, QStringList conflictColumns)
{
    if (conflictColumns.isEmpty())
        conflictColumns = {kId};
    QList<QJsonObject> working = m_tables.value(table);
    QSet<qsizetype> touched;
    QList<QJsonObject> written;
    QList<RowChange> changes;
    const qint64 stamp = m_clock.nowMs();

    for (QJsonObject row : rows) {
        checkWritable(caller, table, row);
        qsizetype match = -1;
        if (onConflict != OnConflict::Fail) {
            for (qsizetype i = 0; i < working.size() && match < 0; ++i) {
                if (sameKey(row, working[i], conflictColumns))
                    match = i;
            }
        }
        if (match >= 0) {
            if (touched.contains(match))
                throw StandinHttpError::table(400, u"21000"_s,
                                              u"ON CONFLICT DO UPDATE command cannot affect row a second time"_s);
            const QJsonObject existing = working[match];
            if (!owns(caller, table, existing))
                throw policyViolation(caller, table, u" (USING expression)"_s);
            if (onConflict == OnConflict::Ignore)
                continue;
            written.append(mergeRow(caller, table, working, match, row, stamp, changes));
            touched.insert(match);
        } else {
            if (!row.contains(kId) || row.value(kId).isNull())
                row.insert(kId, QUuid::createUuid().toString(QUuid::WithoutBraces));
            row.insert(kServerUpdatedAt, stamp);
            working.append(row);
            checkUniqueId(working, table, working.size() - 1);
            touched.insert(working.size() - 1);
            written.append(row);
            changes.append({table, RowChange::Type::Insert, row, {}});
        }
    }
    commit(table, std::move(working), changes);
    return written;
}

QList<QJsonObject> TableStore::update(const StandinCaller& caller, const QString& table, const TableQuery& query,
                                      const QJsonObject& changes)
{
    if (!query.hasFilters() && !caller.admin)
        throw whereRequired(u"UPDATE"_s);
    QList<QJsonObject> working = m_tables.value(table);
    QList<QJsonObject> written;
    QList<RowChange> rowChanges;
    const qint64 stamp = m_clock.nowMs();
    for (qsizetype i = 0; i < working.size(); ++i) {
        if (owns(caller, table, working[i]) && query.matches(working[i]))
            written.append(mergeRow(caller, table, working, i, changes, stamp, rowChanges));
    }
    commit(table, std::move(working), rowChanges);
    return written;
}

QJsonObject TableStore::mergeRow(const StandinCaller& caller, const QString& table, QList<QJsonObject>& rows,
                                 qsizetype index, const QJsonObject& changes, qint64 stamp,
                                 QList<RowChange>& log) const
{
    const QJsonObject existing = rows[index];
    QJsonObject merged = existing;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        merged.insert(it.key(), it.value());
    merged.insert(kServerUpdatedAt, stamp);
    checkWritable(caller, table, merged);
    rows[index] = merged;
    checkUniqueId(rows, table, index);
    log.append({table, RowChange::Type::Update, merged, existing});
    return merged;
}

QList<QJsonObject> TableStore::remove(const StandinCaller& caller, const QString& table, const TableQuery& query)
{
    if (!query.hasFilters() && !caller.admin)
        throw whereRequired(u"DELETE"_s);
    QList<QJsonObject> kept;
    QList<QJsonObject> removed;
    QList<RowChange> changes;
    for (const QJsonObject& row : m_tables.value(table)) {
        if (owns(caller, table, row) && query.matches(row)) {
            removed.append(row);
            changes.append({table, RowChange::Type::Delete, {}, row});
        } else {
            kept.append(row);
        }
    }
    commit(table, std::move(kept), changes);
    return removed;
}

void TableStore::commit(const QString& table, QList<QJsonObject> rows, const QList<RowChange>& changes)
{
    if (changes.isEmpty())
        return;
    m_tables.insert(table, std::move(rows));
    if (m_listener) {
        for (const RowChange& change : changes)
            m_listener(change);
    }
}

} // namespace orvane::test
