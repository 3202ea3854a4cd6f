#pragma once

#include "store/job_control.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <functional>
#include <memory>

namespace orvane {

class StatementCache;

// A whole new database file beside the store's, built while the store stays in use, for an import that replaces
// tables or merges many rows: the layout and schema version of the store's file, the replaced tables written by
// the caller, every other table copied from the store (into which the caller may merge rows), and the summaries
// of the usage events added a slice at a time instead of row by row. What jobs write into the store meanwhile is
// carried over in one short last step (carryOver), after which the file can take the store's place
// (SqliteService::replaceFileWith). The store's file is never written by it; the new file is removed when the
// object goes before carryOver, and by the next open after a process that died.
class ReplacementDatabase final {
public:
    // Creates the file (over what an earlier import left) and opens it on a connection of its own, which also sees
    // the import's staging file as "import_stage". storeDb is the store's own connection.
    ReplacementDatabase(SQLite::Database& storeDb, QString storePath, const QString& stagingPath);
    ~ReplacementDatabase();
    ReplacementDatabase(const ReplacementDatabase&) = delete;
    ReplacementDatabase& operator=(const ReplacementDatabase&) = delete;

    static QString pathFor(const QString& storePath);
    QString path() const { return m_path; }

    // The new file's connection, on which the caller writes the replaced tables inside slice().
    SQLite::Database& database() { return *m_db; }

    // Runs `write` in one transaction of the new file and adds the usage events it wrote to their summaries.
    void slice(const std::function<void()>& write);
    // The same, with the summaries kept by the triggers row by row, as writes that replace rows need.
    void writeThroughTriggers(const std::function<void()>& write);

    // Copies every table of the store that is neither replaced nor derived from the events, a slice at a time with
    // betweenSlices called between two, keeping the rowids. From the call on, the store's writes to those tables
    // are noted for carryOver.
    void copyKeptTables(const QSet<QString>& replaced, const SliceBreak& betweenSlices);

    // Writes the file through to the disk with the planner's statistics and closes its connection, off the calling
    // thread, calling betweenSlices meanwhile (it may throw to stop there).
    void seal(const SliceBreak& betweenSlices);

    // The last step, to be followed by the swap with no job in between: brings into the sealed file what jobs wrote
    // to the store since the import began. In the replaced tables those are the rows above the rowids each table
    // had then (newer than the import's file); in the kept ones, every row noted since copyKeptTables. Kept tables
    // into which rows were merged (merged) take the store's rows by their key, a row written meanwhile winning over
    // the merged one. One transaction of the new file, run on the store's connection.
    void carryOver(const QHash<QString, qint64>& replacedAboveRowid, const QStringList& merged = {});

private:
    void createLayout();
    void noteStoreWrites(const QStringList& tables);
    void stopNoting();
    void copyTable(const QString& table, const SliceBreak& betweenSlices);

    SQLite::Database& m_storeDb;
    QString m_storePath;
    QString m_path;
    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<StatementCache> m_statements;
    QStringList m_kept;   // tables copied from the store, whose writes are noted
    QHash<QString, qint64> m_copiedUpTo; // the last rowid copied of each
    bool m_noting = false; // the store's connection holds the temporary triggers that note them
    bool m_handedOver = false;
};

} // namespace orvane
