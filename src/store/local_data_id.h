#pragma once

#include <QString>

#include <SQLiteCpp/Database.h>

namespace orvane {

// Which data the store holds, as an id kept in the database itself: every clear gives the data a new one, in the
// clear's own transaction, and records when it ran. What is kept outside the store for its data (the usage spool)
// records the id, so that a later process, whose count of generations starts afresh, can tell whether that data
// is still the store's. A file gets its first id when a release that keeps ids first opens it (a new file, or one
// of an earlier release).
class LocalDataId final {
public:
    QString id;
    qint64 clearedAtMs = 0; // when the last clear ran; 0 while none has since the file has ids

    // Creates the table and the first id when missing.
    static void ensure(SQLite::Database& db);
    // A new id, for a clear at `atMs`: run inside its transaction.
    static void renew(SQLite::Database& db, qint64 atMs);
    // Gives the file the id of data that another file held: a file made anew from a damaged one's data keeps it.
    static void adopt(SQLite::Database& db, const LocalDataId& data);
    static LocalDataId read(SQLite::Database& db);
};

} // namespace orvane
