#include "store/usage_event_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "core/records/usage_type_assignment.h"
#include "store/day_range.h"
#include "store/local_time.h"
#include "store/savepoint.h"
#include "store/sql.h"
#include "store/statement_cache.h"
#include "store/usage_event_batch.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The survivor's text when it has one, else the event's.
std::optional<QString> preferStored(const std::optional<QString>& stored, const std::optional<QString>& incoming)
{
    return stored && !stored->isEmpty() ? stored : incoming;
}

QVariant nonEmptyOrNull(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? QVariant(*text) : QVariant();
}

const QStringList kSystemAppNames{u"explorer"_s,         u"explorer.exe"_s,
                                  u"shellexperiencehost.exe"_s, u"system"_s,
                                  u"system idle process"_s, u"loginwindow"_s,
                                  u"loginwindow.app"_s,  u"windowserver"_s,
                                  u"searchhost"_s,       u"com.apple.finder"_s};

// The rows whose columns meet `condition`, found by one walk over the time index, which carries the category, key
// and type of every event at half the size of the table. Events have no index of their own by key: one entry per
// key in every recorded batch would cost the recording twice the pages it writes otherwise.
QString rowsFoundInTimeIndex(const QString& condition)
{
    return u"rowid IN (SELECT rowid FROM %1 WHERE %2)"_s.arg(UsageEventDao::eventsByTime(), condition);
}

} // namespace

QString UsageEventDao::eventsByTime(const QString& alias)
{
    return u"usage_events "_s + (alias.isEmpty() ? QString() : u"AS "_s + alias + u' ')
        + u"INDEXED BY idx_usage_events_time_device"_s;
}

struct UsageEventDao::Stored {
    QString id;
    qint64 endTime;
    qint64 durationSeconds;
    std::optional<QString> title;
    std::optional<QString> appName;
    std::optional<QString> deviceName;
    std::optional<QString> deviceType;
};

UsageEventDao::UsageEventDao(SQLite::Database& db, const Clock& clock)
    : m_db(db), m_clock(clock), m_statements(std::make_unique<StatementCache>(db))
{
}

UsageEventDao::~UsageEventDao() = default;

void UsageEventDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS usage_events (id TEXT PRIMARY KEY, platform TEXT, device_id TEXT, "
            "device_name TEXT, device_type TEXT, category TEXT, key TEXT, app_name TEXT, title TEXT, "
            "type TEXT DEFAULT 'default', start_time INTEGER, end_time INTEGER, duration_seconds INTEGER, "
            "created_at INTEGER NOT NULL, is_synced INTEGER DEFAULT 0, local_updated_at INTEGER DEFAULT 0, "
            "server_updated_at INTEGER DEFAULT 0, is_deleted INTEGER DEFAULT 0, hlc_timestamp INTEGER DEFAULT 0, "
            "hlc_counter INTEGER DEFAULT 0, hlc_device_id TEXT DEFAULT '', version_vector TEXT DEFAULT '{}')");
    // Tables from before created_at existed get the column, filled from start_time; on newer tables it fails.
    if (sql::tryExecute(db, u"ALTER TABLE usage_events ADD COLUMN created_at INTEGER"_s))
        db.exec("UPDATE usage_events SET created_at = start_time WHERE created_at IS NULL");
    db.exec(std::string("CREATE INDEX IF NOT EXISTS idx_usage_events_time_device ON usage_events") + kTimeDeviceColumns);
    sql::createIndexIfMissing(db, kTypeIndex);
}

QString UsageEventDao::insertUsageEvent(const UsageEvent& event, UsageEventBatch* batch)
{
    const qint64 start = event.startTime.toMSecsSinceEpoch();
    const qint64 end = event.endTime.toMSecsSinceEpoch();
    if (batch && batch->holds(event.deviceId, event.category, event.key, start))
        batch->flush(); // the same segment earlier in the batch: the lookup must find its row

    QList<Stored> found;
    {
        // Soft-deleted rows count too: a segment merged into a tombstone stays deleted.
        // "+key" keeps the planner on the (start_time, device_id) index: the key index alone grows with history.
        static const QString query = u"SELECT id, end_time, duration_seconds, title, app_name, device_name, "
                                     "device_type FROM usage_events "
                                     "WHERE device_id = ? AND category = ? AND +key = ? AND start_time = ?"_s;
        const StatementUse lookup = m_statements->get(query);
        sql::bindValues(*lookup, {event.deviceId, event.category, event.key, start});
        while (lookup->executeStep()) {
            found.append({sql::text(lookup->getColumn(0)),
                          lookup->getColumn(1).isNull() ? start : lookup->getColumn(1).getInt64(),
                          sql::integer(lookup->getColumn(2)), sql::optionalText(lookup->getColumn(3)),
                          sql::optionalText(lookup->getColumn(4)), sql::optionalText(lookup->getColumn(5)),
                          sql::optionalText(lookup->getColumn(6))});
        }
    }
    if (found.isEmpty()) {
        QVariantList row = newRow(event, start, end);
        const QString id = row.first().toString();
        if (batch) {
            batch->add(std::move(row), event.deviceId, event.category, event.key, start);
            return id;
        }
        // A plain insert: a new time-ordered id meets no stored row, and under OR REPLACE every statement of the
        // summary triggers would run under REPLACE too, building a temporary table for each event.
        m_statements->execute(UsageEventBatch::insertStatement(1), row);
        return id;
    }
    if (batch)
        batch->flush(); // the merge's update takes the stored row out of the summaries, where it must be
    merge(event, end, found);
    return found.first().id;
}

// The values of a new row in the order of UsageEventBatch::insertStatement, with a new time-ordered id first.
QVariantList UsageEventDao::newRow(const UsageEvent& event, qint64 start, qint64 end) const
{
    const qint64 now = m_clock.nowMs();
    // A negative duration would be summed into every total; the merge path clamps the same way.
    return {sql::newUuid(), event.platform, event.deviceId, fields::nullable(event.deviceName),
            fields::nullable(event.deviceType), event.category, event.key, fields::nullable(event.appName),
            fields::nullable(event.title), event.type, start, end, std::max<qint64>(event.durationSeconds, 0),
            now, now, event.isSynced ? 1 : 0};
}

void UsageEventDao::merge(const UsageEvent& event, qint64 end, const QList<Stored>& found)
{
    const Stored& survivor = found.first();
    qint64 mergedEnd = end;
    qint64 mergedDuration = event.durationSeconds;
    for (const Stored& row : found) {
        mergedEnd = std::max(mergedEnd, row.endTime);
        mergedDuration = std::max(mergedDuration, row.durationSeconds);
    }
    const qint64 now = m_clock.nowMs();
    // Two statements when duplicates are retired: they stand or fall together.
    std::optional<Savepoint> together;
    if (found.size() > 1)
        together.emplace(m_db, "merge_segment");
    static const QString update = u"UPDATE usage_events SET end_time = ?, duration_seconds = ?, title = ?, "
                                  "app_name = ?, device_name = ?, device_type = ?, type = ?, is_synced = 0, "
                                  "local_updated_at = ? WHERE id = ?"_s;
    m_statements->execute(update, {mergedEnd, std::max<qint64>(mergedDuration, 0),
                                   nonEmptyOrNull(preferStored(survivor.title, event.title)),
                                   nonEmptyOrNull(preferStored(survivor.appName, event.appName)),
                                   fields::nullable(preferStored(survivor.deviceName, event.deviceName)),
                                   fields::nullable(preferStored(survivor.deviceType, event.deviceType)), event.type,
                                   now, survivor.id});

    if (found.size() > 1) {
        QVariantList values{now};
        for (qsizetype i = 1; i < found.size(); ++i)
            values.append(found[i].id);
        sql::execute(m_db,
                     u"UPDATE usage_events SET is_deleted = 1, local_updated_at = ? WHERE id IN (%1)"_s
                         .arg(sql::placeholders(found.size() - 1)),
                     values);
        together->release();
    }
}

QString UsageEventDao::systemFilterClause(const QString& prefix)
{
    const QString names = sql::placeholders(kSystemAppNames.size());
    return u"(%1app_name IS NULL OR LOWER(%1app_name) NOT IN (%2)) AND "
            "(%1key IS NULL OR LOWER(%1key) NOT IN (%2))"_s
        .arg(prefix, names);
}

QVariantList UsageEventDao::systemFilterArgs()
{
    QVariantList values;
    for (int column = 0; column < 2; ++column) {
        for (const QString& name : kSystemAppNames)
            values.append(name);
    }
    return values;
}

QList<UsageEvent> UsageEventDao::getUsageEventsForDate(const QDate& day) const
{
    const DayRange range = DayRange::of(day);
    SQLite::Statement query(m_db, (u"SELECT id, platform, device_id, device_name, device_type, category, "
                                    "key, app_name, title, type, start_time, end_time, duration_seconds, "
                                    "is_synced FROM "_s + eventsByTime()
                                   + u" WHERE start_time >= ? AND start_time < ? AND is_deleted = 0 AND "_s
                                   + systemFilterClause() + u" ORDER BY start_time DESC"_s)
                                      .toStdString());
    sql::bindValues(query, QVariantList{range.start, range.end} + systemFilterArgs());
    const LocalTimeConverter localTime;
    QList<UsageEvent> events;
    // A busy day has a thousand events; growing the list step by step would move them all several times.
    events.reserve(sql::scalar(m_db, u"SELECT COUNT(*) FROM "_s + eventsByTime()
                                            + u" WHERE start_time >= ? AND start_time < ?"_s,
                               {range.start, range.end})
                       .toLongLong());
    while (query.executeStep()) {
        UsageEvent event;
        event.id = sql::optionalText(query.getColumn(0));
        event.platform = sql::text(query.getColumn(1));
        event.deviceId = sql::text(query.getColumn(2));
        event.deviceName = sql::optionalText(query.getColumn(3));
        event.deviceType = sql::optionalText(query.getColumn(4));
        event.category = sql::text(query.getColumn(5));
        event.key = sql::text(query.getColumn(6));
        event.appName = sql::optionalText(query.getColumn(7));
        event.title = sql::optionalText(query.getColumn(8));
        event.type = sql::text(query.getColumn(9));
        event.startTime = localTime(sql::integer(query.getColumn(10)));
        event.endTime = localTime(sql::integer(query.getColumn(11)));
        event.durationSeconds = sql::integer(query.getColumn(12));
        event.isSynced = sql::integer(query.getColumn(13)) == 1;
        events.append(std::move(event));
    }
    return events;
}

qint64 UsageEventDao::getMaxEventTimestampForDate(const QDate& day) const
{
    const DayRange range = DayRange::of(day);
    // An uploaded event's local_updated_at is 0 again (SyncedTableStore::markUploaded); its recording time
    // stands for its last local change then.
    return sql::scalar(m_db,
                       u"SELECT MAX(MAX(local_updated_at, IFNULL(created_at, 0))) FROM "_s
                           + eventsByTime() + u" WHERE start_time >= ? AND start_time < ? AND is_deleted = 0"_s,
                       {range.start, range.end})
        .toLongLong();
}

int UsageEventDao::updateAppNameByKey(const QString& key, const QString& appName)
{
    return sql::execute(m_db,
                        u"UPDATE usage_events SET app_name = ?, is_synced = 0, local_updated_at = ? WHERE "_s
                            + rowsFoundInTimeIndex(u"key = ?"_s),
                        {appName, m_clock.nowMs(), key});
}

int UsageEventDao::updateTypeByKey(const QString& category, const QString& key, const QString& typeId)
{
    return sql::execute(m_db,
                        u"UPDATE usage_events SET type = ?, is_synced = 0, local_updated_at = ? WHERE "_s
                            + rowsFoundInTimeIndex(u"category = ? AND key = ?"_s),
                        {typeId, m_clock.nowMs(), category, key});
}

int UsageEventDao::retypeInRowids(const QString& targetTypeId, const QString& oldTypeId, qint64 after, qint64 upTo,
                                  bool markUnsynced)
{
    return sql::execute(m_db,
                        u"UPDATE usage_events NOT INDEXED SET type = ?, local_updated_at = ?, "
                         "is_synced = CASE WHEN ? THEN 0 ELSE is_synced END "
                         "WHERE rowid > ? AND rowid <= ? AND type = ?"_s,
                        {targetTypeId, m_clock.nowMs(), markUnsynced, after, upTo, oldTypeId});
}

int UsageEventDao::retypeNoted(const QString& targetTypeId, const QString& oldTypeId, bool markUnsynced)
{
    return sql::execute(m_db,
                        u"UPDATE usage_events SET type = ?, local_updated_at = ?, "
                         "is_synced = CASE WHEN ? THEN 0 ELSE is_synced END "
                         "WHERE rowid IN (SELECT rid FROM temp.retype_noted) AND type = ?"_s,
                        {targetTypeId, m_clock.nowMs(), markUnsynced, oldTypeId});
}

int UsageEventDao::updateEventCategory(const QString& eventId, const QString& typeId)
{
    return sql::execute(m_db,
                        u"UPDATE usage_events SET type = ?, is_synced = 0, local_updated_at = ? "
                         "WHERE id = ?"_s,
                        {typeId, m_clock.nowMs(), eventId});
}

void UsageEventDao::updateTypesByKeys(const QList<UsageTypeAssignment>& changes)
{
    // The last change of a key is the one that holds, as if each were applied in turn.
    QHash<std::pair<QString, QString>, QString> typeByKey;
    for (const UsageTypeAssignment& change : changes)
        typeByKey.insert({change.category, change.key}, change.typeId);
    const qint64 now = m_clock.nowMs();
    Savepoint batch(m_db, "retype_by_keys");
    // One pass over the events for each chunk of keys, whatever their number; three values a key stays well under
    // SQLite's limit of bound values.
    constexpr qsizetype kKeysPerPass = 1000;
    QStringList rows;
    QVariantList values;
    const auto retype = [&] {
        values.append(now);
        sql::execute(m_db,
                     u"WITH changed(category, key, type) AS (VALUES %1) UPDATE usage_events SET type = (SELECT "
                      "c.type FROM changed c WHERE c.category = usage_events.category AND c.key = usage_events.key), "
                      "is_synced = 0, local_updated_at = ? WHERE "_s.arg(rows.join(u", "_s))
                         + rowsFoundInTimeIndex(u"(category, key) IN (SELECT category, key FROM changed)"_s),
                     values);
        rows.clear();
        values.clear();
    };
    for (auto it = typeByKey.cbegin(); it != typeByKey.cend(); ++it) {
        rows.append(u"(?, ?, ?)"_s);
        values << it.key().first << it.key().second << it.value();
        if (rows.size() == kKeysPerPass)
            retype();
    }
    if (!rows.isEmpty())
        retype();
    batch.release();
}

std::optional<std::pair<qint64, qint64>> UsageEventDao::rowidRange()
{
    // Apart, each is one step down the table's tree; together in one SELECT they would read the whole table.
    const QVariantMap range = sql::rows(m_db, u"SELECT (SELECT MIN(rowid) FROM usage_events) AS first, "
                                               "(SELECT MAX(rowid) FROM usage_events) AS last"_s)
                                  .value(0);
    if (range.value(u"last"_s).isNull())
        return std::nullopt;
    return std::pair(range.value(u"first"_s).toLongLong(), range.value(u"last"_s).toLongLong());
}

} // namespace orvane
