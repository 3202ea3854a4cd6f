#include "store/replacement_database.h"

#include "store/change_recorder.h"
#include "store/savepoint.h"
#include "store/slice_length.h"
#include "store/sql.h"
#include "store/statement_cache.h"
#include "store/table_columns.h"
#include "store/usage_summary_batch.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr int kRowsPerSlice = 2000;

using sql::utf8;

QString literal(const QString& text)
{
    return u"'"_s + QString(text).replace(u"'"_s, u"''"_s) + u"'"_s;
}

void removeFile(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + u"-journal"_s);
}

// The columns of a table of the new file, quoted and joined, with the rowid first when asked.
QString columnList(SQLite::Database& db, const QString& table, bool withRowid)
{
    QStringList quoted;
    if (withRowid)
        quoted.append(u"rowid"_s);
    for (const QVariantMap& column : sql::rows(db, u"SELECT name FROM pragma_table_info(?)"_s, {table}))
        quoted.append(quoteIdentifier(column.value(u"name"_s).toString()));
    return quoted.join(u", "_s);
}

} // namespace

ReplacementDatabase::ReplacementDatabase(SQLite::Database& storeDb, QString storePath, const QString& stagingPath)
    : m_storeDb(storeDb), m_storePath(std::move(storePath)), m_path(pathFor(m_storePath))
{
    removeFile(m_path); // what an import killed half-way left behind
    try {
        m_db = std::make_unique<SQLite::Database>(utf8(m_path), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Until it is sealed the file is thrown away on any failure: no journal and no syncs while it is written.
        m_db->exec("PRAGMA journal_mode = OFF");
        m_db->exec("PRAGMA synchronous = OFF");
        m_db->exec("PRAGMA cache_size = -16000");
        m_db->exec("PRAGMA recursive_triggers = ON"); // as on the store's connection
        m_statements = std::make_unique<StatementCache>(*m_db);
        createLayout();
        for (const auto& [file, name] : {std::pair(m_storePath, "store_file"), std::pair(stagingPath, "import_stage")}) {
            SQLite::Statement attach(*m_db, std::string("ATTACH DATABASE ? AS ") + name);
            attach.bind(1, utf8(file));
            attach.exec();
        }
    } catch (...) {
        m_statements.reset();
        m_db.reset();
        removeFile(m_path);
        throw;
    }
}

ReplacementDatabase::~ReplacementDatabase()
{
    if (m_handedOver)
        return;
    try {
        stopNoting();
    } catch (const std::exception&) {
        // the temporary triggers go with the store's connection at the latest
    }
    m_statements.reset();
    m_db.reset();
    removeFile(m_path);
}

QString ReplacementDatabase::pathFor(const QString& storePath)
{
    return storePath + u"-replacement"_s;
}

// The store's tables, indexes and triggers in the order they were made; the schema version is set by seal(), so
// that a file cut short never passes for a store.
void ReplacementDatabase::createLayout()
{
    Savepoint layout(*m_db, "replacement_layout");
    for (const QVariantMap& entry :
         sql::rows(m_storeDb, u"SELECT sql FROM main.sqlite_master WHERE sql IS NOT NULL "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"_s))
        m_db->exec(utf8(entry.value(u"sql"_s).toString()));
    layout.release();
}

void ReplacementDatabase::slice(const std::function<void()>& write)
{
    Savepoint slice(*m_db, "replacement_slice");
    UsageSummaryBatch summaries(*m_statements);
    write();
    summaries.finish();
    slice.release();
}

void ReplacementDatabase::writeThroughTriggers(const std::function<void()>& write)
{
    Savepoint slice(*m_db, "replacement_slice");
    write();
    slice.release();
}

void ReplacementDatabase::copyKeptTables(const QSet<QString>& replaced, const SliceBreak& betweenSlices)
{
    QStringList kept;
    for (const QVariantMap& table :
         sql::rows(m_storeDb, u"SELECT name FROM main.sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"_s)) {
        const QString name = table.value(u"name"_s).toString();
        if (!replaced.contains(name) && !ChangeRecorder::isDerived(name))
            kept.append(name);
    }
    noteStoreWrites(kept);
    for (const QString& table : std::as_const(kept))
        copyTable(table, betweenSlices);
}

void ReplacementDatabase::copyTable(const QString& table, const SliceBreak& betweenSlices)
{
    const QString quoted = quoteIdentifier(table);
    const QString columns = columnList(*m_db, table, true);
    const QString range = u"SELECT MAX(rowid), COUNT(*) FROM (SELECT rowid FROM store_file.%1 WHERE rowid > ? "
                           "ORDER BY rowid LIMIT ?)"_s.arg(quoted);
    const QString copy = u"INSERT INTO main.%1 (%2) SELECT %2 FROM store_file.%1 WHERE rowid > ? AND rowid <= ?"_s
                             .arg(quoted, columns);
    // Rows added after the copy began are noted, and carried over at the end.
    const qint64 last = sql::scalar(*m_db, u"SELECT IFNULL(MAX(rowid), 0) FROM store_file.%1"_s.arg(quoted)).toLongLong();
    m_copiedUpTo.insert(table, last);
    qint64 after = std::numeric_limits<qint64>::min();
    SliceLength length(kRowsPerSlice, 100, 50 * kRowsPerSlice);
    while (after < last) {
        bool copied = false;
        QElapsedTimer took;
        took.start();
        slice([&] {
            qint64 rows = 0;
            qint64 upTo = 0;
            {
                const StatementUse next = m_statements->get(range);
                next->bind(1, static_cast<int64_t>(after));
                next->bind(2, static_cast<int64_t>(length.rows()));
                next->executeStep();
                rows = next->getColumn(1).getInt64();
                upTo = std::min<qint64>(next->getColumn(0).getInt64(), last);
            }
            if (rows == 0)
                return;
            m_statements->execute(copy, {after, upTo});
            after = upTo;
            copied = true;
        });
        if (!copied)
            return;
        length.took(took.elapsed());
        if (betweenSlices)
            betweenSlices();
    }
}

// Temporary triggers of the store's connection note the rowid of every row written into a kept table; they and
// their table live only in that connection's memory, so a process that dies leaves nothing of them.
void ReplacementDatabase::noteStoreWrites(const QStringList& tables)
{
    m_kept = tables;
    m_noting = true;
    m_storeDb.exec("CREATE TEMP TABLE IF NOT EXISTS import_noted (tbl TEXT NOT NULL, rid INTEGER NOT NULL)");
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        const QString on = u"ON main."_s + quoteIdentifier(m_kept[i]);
        const QString name = literal(m_kept[i]);
        const QString prefix = u"CREATE TEMP TRIGGER import_noted_%1_"_s.arg(i);
        m_storeDb.exec(utf8(prefix + u"insert AFTER INSERT "_s + on
                            + u" BEGIN INSERT INTO import_noted VALUES (%1, NEW.rowid); END"_s.arg(name)));
        m_storeDb.exec(utf8(prefix + u"update AFTER UPDATE "_s + on
                            + u" BEGIN INSERT INTO import_noted VALUES (%1, OLD.rowid), (%1, NEW.rowid); END"_s.arg(name)));
        m_storeDb.exec(utf8(prefix + u"delete AFTER DELETE "_s + on
                            + u" BEGIN INSERT INTO import_noted VALUES (%1, OLD.rowid); END"_s.arg(name)));
    }
}

void ReplacementDatabase::stopNoting()
{
    if (!m_noting)
        return;
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        for (const char* what : {"insert", "update", "delete"})
            m_storeDb.exec(utf8(u"DROP TRIGGER IF EXISTS temp.import_noted_%1_%2"_s.arg(i).arg(QLatin1String(what))));
    }
    m_storeDb.exec("DROP TABLE IF EXISTS temp.import_noted");
    m_noting = false;
}

void ReplacementDatabase::seal(const SliceBreak& betweenSlices)
{
    const qint64 version = sql::scalar(m_storeDb, u"PRAGMA main.user_version"_s).toLongLong();
    m_db->exec("DETACH DATABASE store_file");
    m_db->exec("DETACH DATABASE import_stage");
    m_statements.reset();
    // Writing the whole file through to the disk takes seconds for a year: it runs on a thread of its own while the
    // waiting jobs run here. The statistics the planner needs are gathered there too, so that the store's opening
    // of the file finds them.
    std::future<void> sealed = std::async(std::launch::async, [this, version] {
        m_db->exec("PRAGMA analysis_limit = 1000");
        m_db->exec("ANALYZE");
        m_db->exec("PRAGMA journal_mode = DELETE");
        m_db->exec("PRAGMA synchronous = FULL");
        m_db->exec("PRAGMA user_version = " + std::to_string(version)); // its commit writes the file through
        m_db.reset();
    });
    // Should a job between two waits throw, the future's destructor still waits for the thread to let go of the
    // file, so that it can be removed.
    while (sealed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (betweenSlices)
            betweenSlices();
    }
    sealed.get();
}

void ReplacementDatabase::carryOver(const QHash<QString, qint64>& replacedAboveRowid, const QStringList& merged)
{
    SQLite::Statement attach(m_storeDb, "ATTACH DATABASE ? AS import_new");
    attach.bind(1, utf8(m_path));
    attach.exec();
    try {
        // A carry-over that fails leaves a file that is thrown away: no journal, one sync at the commit.
        m_storeDb.exec("PRAGMA import_new.journal_mode = OFF");
        m_storeDb.exec("PRAGMA import_new.synchronous = FULL");
        Savepoint transaction(m_storeDb, "import_carry_over");
        for (auto it = replacedAboveRowid.begin(); it != replacedAboveRowid.end(); ++it) {
            const QString quoted = quoteIdentifier(it.key());
            const QString columns = columnList(m_storeDb, it.key(), false);
            sql::execute(m_storeDb,
                         u"INSERT OR REPLACE INTO import_new.%1 (%2) SELECT %2 FROM main.%1 WHERE rowid > ?"_s.arg(
                             quoted, columns),
                         {it.value()});
        }
        const QString noted = u"rowid IN (SELECT rid FROM temp.import_noted WHERE tbl = ?)"_s;
        for (const QString& table : std::as_const(m_kept)) {
            const QString quoted = quoteIdentifier(table);
            if (!merged.contains(table)) {
                sql::execute(m_storeDb, u"DELETE FROM import_new.%1 WHERE "_s.arg(quoted) + noted, {table});
                sql::execute(m_storeDb,
                             u"INSERT INTO import_new.%1 (%2) SELECT %2 FROM main.%1 WHERE "_s.arg(
                                 quoted, columnList(m_storeDb, table, true)) + noted,
                             {table});
                continue;
            }
            // Rows merged in took rowids past the copied ones, which the store's new rows may have taken too: the
            // copies of the rows changed meanwhile go by rowid, and the store's rows come in by their key, taking
            // the place of a merged row with the same key (the later write).
            sql::execute(m_storeDb, u"DELETE FROM import_new.%1 WHERE rowid <= ? AND "_s.arg(quoted) + noted,
                         {m_copiedUpTo.value(table), table});
            sql::execute(m_storeDb,
                         u"INSERT OR REPLACE INTO import_new.%1 (%2) SELECT %2 FROM main.%1 WHERE "_s.arg(
                             quoted, columnList(m_storeDb, table, false)) + noted,
                         {table});
        }
        transaction.release();
        stopNoting();
    } catch (...) {
        m_storeDb.exec("DETACH DATABASE import_new");
        throw;
    }
    m_storeDb.exec("DETACH DATABASE import_new");
    m_handedOver = true;
}

} // namespace orvane
