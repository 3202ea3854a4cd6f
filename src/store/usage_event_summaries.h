#pragma once

#include <QStringList>
#include <QtGlobal>

#include <SQLiteCpp/Database.h>

namespace orvane {

// Two small tables kept by triggers on usage_events, in place of indexes that every recorded event would pay for:
// - usage_day_longest: per UTC day of start, the longest span (end_time - start_time) of the live events that began
//   that day, of all of them and of those that are not idle. Only ever raised, so after an edit or delete it may
//   stay above the true longest: readers use it as a bound for how far back an overlapping event can start.
// - usage_device_names: per device, name and type, how many live events outside the system applications carry them;
//   the device list takes each device's largest name and type from here, exactly as a walk over the events would.
class UsageEventSummaries final {
public:
    UsageEventSummaries() = delete;

    // Creates the tables and triggers; tables that did not exist are filled from the events.
    static void ensure(SQLite::Database& db);
    static bool available(SQLite::Database& db);

    // The statements that add the events with a rowid above their one bound value to both tables: one write per
    // day and per device name.
    static const QStringList& addEventsQueries();

    // Around a delete of every event: triggers off, tables emptied, triggers back.
    static void dropTriggers(SQLite::Database& db);
    static void clearAndRestore(SQLite::Database& db);

    // The bound in milliseconds over all days (0 without events); idle events count only when asked.
    static qint64 longestEventMs(SQLite::Database& db, bool withIdle);

private:
    static void createTriggers(SQLite::Database& db);
};

} // namespace orvane
