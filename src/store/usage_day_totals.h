#pragma once

#include "store/where_clause.h"

#include <QString>
#include <QVariantList>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

// A subquery with its bound values, to be used as `FROM <sql>`.
struct RowSource {
    QString sql;
    QVariantList values;
};

// Seconds of the live usage events per UTC day, device, category, key, application name and usage type, kept
// in usage_day_totals by triggers on usage_events, so every writer (recording, re-typing, renaming, merging
// devices, sync, clearing) keeps it right without knowing of it. Range totals read the whole days in a range
// from here and only the partial days at either end from the events: a year is a few thousand rows instead
// of every event of the year.
class UsageDayTotals final {
public:
    // Reads the totals when the open file has them (a file of a newer release is opened unchanged).
    explicit UsageDayTotals(SQLite::Database& db);

    static constexpr qint64 kDayMs = 86'400'000;
    static constexpr qint64 kDaysReadByIndex = 92;
    // The starts of the live events that the totals leave out (not a number of at least 0): each condition is one
    // range of the time index.
    static constexpr const char* kStartsOutsideTheTotals[] = {"start_time IS NULL", "start_time < 0",
                                                              "start_time >= ''"};

    // Creates the table, its index and the triggers; a file that has no table yet gets it filled from its
    // events. Needs recursive triggers on the connection, so that INSERT OR REPLACE takes out the replaced row.
    static void ensure(SQLite::Database& db);

    // Adds the events with a rowid above `afterRowId` to the totals: one write per day and group.
    static void addEvents(SQLite::Database& db, qint64 afterRowId);
    // The statement of addEvents, with `afterRowId` as its one bound value.
    static const QString& addEventsQuery();

    // Deletes every usage event and every total. The triggers are set aside meanwhile: with them SQLite would
    // delete a year of events one by one (seconds) instead of dropping them in one go. Run it in a transaction.
    static void deleteAllEvents(SQLite::Database& db);

    // The live events with start_time in [start, end) that pass `filter`, as rows of device_id, category, key,
    // app_name, type and duration_seconds. A row stands for one event or for a day's total of equal events, so
    // the rows may be summed and grouped by those columns but not counted. `filter` may use only those columns.
    // Without a start, or without the totals, every row comes from the events; without an end, the whole days
    // from the totals; without both, from the totals and the events they leave out.
    RowSource liveRows(std::optional<qint64> start, std::optional<qint64> end, const WhereClause& filter) const;

    // Whether the open file keeps the totals.
    bool available() const { return m_available; }

private:
    SQLite::Database& m_db;
    bool m_available;
};

} // namespace orvane
