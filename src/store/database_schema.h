#pragma once

#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

namespace orvane {

// The layout of "timetracker.db": what a new file gets, the steps that bring an older file to the current
// version, and the default usage categories.
class DatabaseSchema final {
public:
    DatabaseSchema() = delete;

    static constexpr int kVersion = 7;

    // Creates every table and index of the current version, then the default categories.
    static void create(SQLite::Database& db, qint64 nowMs, bool chinese);
    // Runs the step to each version after oldVersion up to newVersion, in order.
    static void upgrade(SQLite::Database& db, int oldVersion, int newVersion);
    static void runMigration(SQLite::Database& db, int targetVersion);
    // The local tables derived from the events and the indexes of usage_events as this release keeps them, on
    // every open (each part is skipped when present): files of earlier releases lose the indexes that only cost
    // writes and get the small tables that replace them, filled from their events, and the id of their data
    // (LocalDataId). Rows are kept.
    static void ensureLocalLayout(SQLite::Database& db);

    // Inserts the eight default usage categories; a category whose id exists (live or deleted) stays untouched.
    static void insertDefaultCategories(SQLite::Database& db, qint64 nowMs, bool chinese);
    static QStringList defaultCategoryIds();
    static bool isChineseLocale(const QString& localeName);

private:
    static void migrateV1ToV2(SQLite::Database& db);
    static void migrateV2ToV3(SQLite::Database& db);
    static void migrateV3ToV4(SQLite::Database& db);
    static void migrateV4ToV5(SQLite::Database& db);
    static void migrateV5ToV6(SQLite::Database& db);
    static void migrateV6ToV7(SQLite::Database& db);

    static void createDeadLettersTable(SQLite::Database& db);
    static void createAgreedVersionsTable(SQLite::Database& db);
    static void createActivityBlockIndexes(SQLite::Database& db);
    static void createLookupIndexes(SQLite::Database& db);
    // Drops and makes again an index whose stored statement differs from `statement` ("CREATE INDEX <name> ...").
    static void rebuildIndexIfChanged(SQLite::Database& db, const std::string& statement);
};

} // namespace orvane
