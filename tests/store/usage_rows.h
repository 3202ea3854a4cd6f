#pragma once

#include "core/records/field_readers.h"
#include "store/sql.h" // the store's own statement helpers and connection type

#include <QDateTime>
#include <QString>

namespace orvane::test {

using namespace Qt::StringLiterals;

// A usage_events row written straight into the table, for queries that only read it.
struct UsageRow {
    QString category = u"app"_s;
    QString key;
    QDateTime start;
    qint64 seconds = 60;
    QString deviceId = u"linux-test"_s;
    std::optional<QString> appName = std::nullopt; // the key when not given
    QString type = u"default"_s;
    bool deleted = false;
    std::optional<QString> deviceName = u"test-host"_s;
    std::optional<QString> title = std::nullopt;
};

inline void addUsageRow(SQLite::Database& db, const UsageRow& row)
{
    const qint64 start = row.start.toMSecsSinceEpoch();
    sql::execute(db,
                 u"INSERT INTO usage_events (id, platform, device_id, device_name, device_type, category, "
                  "key, app_name, title, type, start_time, end_time, duration_seconds, created_at, "
                  "is_deleted) VALUES (?, 'linux', ?, ?, 'desktop', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {sql::newUuid(), row.deviceId, fields::nullable(row.deviceName), row.category, row.key,
                  fields::nullable(row.appName ? row.appName : std::optional<QString>(row.key)), fields::nullable(row.title),
                  row.type, start, start + row.seconds * 1000, row.seconds, start, row.deleted ? 1 : 0});
}

} // namespace orvane::test
