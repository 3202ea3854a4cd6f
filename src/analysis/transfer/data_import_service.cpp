#include "analysis/transfer/data_import_service.h"

#include "analysis/transfer/json_pull_reader.h"
#include "analysis/transfer/refused_rows.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/data_generation.h"
#include "core/text_limits.h"
#include "store/job_control.h"
#include "store/sqlite_service.h"
#include "store/table_transfer_store.h"
#include "store/table_write_failed.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The failure of one table's rows, to be reported with the table's name.
struct TableFailure {
    QString table;
    QString error;
    StoreFault fault = StoreFault::Other;
};

ImportResult failed(QString message)
{
    ImportResult result;
    result.messages.append(std::move(message));
    return result;
}

// Cuts a long import into slices of a few thousand rows or about 50 ms, whichever ends first: at the end of each
// the staged rows are committed and the jobs waiting meanwhile run.
class Slices final {
public:
    Slices(const SliceBreak& pause, std::function<void()> beforePause)
        : m_pause(pause), m_beforePause(std::move(beforePause))
    {
        m_started.start();
    }

    void rowDone()
    {
        if (!m_pause || (++m_rows < kRows && !m_started.hasExpired(kMs)))
            return;
        if (m_beforePause)
            m_beforePause();
        m_pause();
        m_rows = 0;
        m_started.start();
    }

private:
    static constexpr int kRows = 2000;
    static constexpr qint64 kMs = 50;
    const SliceBreak& m_pause;
    std::function<void()> m_beforePause;
    QElapsedTimer m_started;
    int m_rows = 0;
};

// The rows of the accepted tables in the file, read without keeping any; the bytes read go to the control.
// Nullopt when the file is not an object read to its end (the import itself reports the malformation, in the
// order it meets it).
std::optional<qint64> countRowsIn(JsonPullReader& reader, JobControl& control, Slices& slices)
{
    if (reader.peek() != JsonPullReader::Kind::Object)
        return std::nullopt;
    qint64 total = 0;
    reader.beginObject();
    QString member;
    while (reader.nextMember(member)) {
        if (member != u"tables"_s || reader.peek() != JsonPullReader::Kind::Object) {
            reader.skipValue();
            continue;
        }
        reader.beginObject();
        QString table;
        while (reader.nextMember(table)) {
            if (!transferableTables().contains(table) || reader.peek() != JsonPullReader::Kind::Array) {
                reader.skipValue();
                continue;
            }
            reader.beginArray();
            while (reader.nextElement()) {
                control.throwIfCancelled();
                reader.skipValue();
                ++total;
                control.setDone(reader.offset());
                slices.rowDone();
            }
        }
    }
    reader.expectEnd();
    return total;
}

// The same, from the file's start, and back at the start afterwards whatever the file holds.
std::optional<qint64> countRows(QFile& file, JobControl& control, const SliceBreak& pause)
{
    control.start(file.size());
    std::optional<qint64> rows;
    try {
        JsonPullReader reader(file);
        Slices slices(pause, {});
        rows = countRowsIn(reader, control, slices);
    } catch (const JsonSyntaxError&) {
    }
    if (!file.seek(0))
        throw std::runtime_error(file.errorString().toStdString());
    return rows;
}

} // namespace

DataImportService::DataImportService(SqliteService& store, const Clock& clock) : m_store(store), m_clock(clock) {}

void DataImportService::takeImportedAssignments()
{
    // A store whose new file is not open yet reads them as it opens it.
    if (!m_store.isOpen())
        return;
    try {
        m_store.reloadAssignmentCache();
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Imported category assignments could not be read into the cache"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

ImportResult DataImportService::importFromJson(const QString& path, ImportMode mode, JobControl* control,
                                               const SliceBreak& pause)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return failed(u"File not found"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(u"Import failed: "_s + file.errorString());

    ImportResult result;
    TableTransferStore target(m_store);
    try {
        std::unique_ptr<TableTransferStore::Import> import = target.beginImport();
        if (control)
            control->start(countRows(file, *control, pause).value_or(0));
        Slices slices(pause, [&import] { import->endSlice(); });
        const bool merging = mode == ImportMode::Merge;
        const TableTransferStore::Import::WriteOptions options{merging, merging, m_clock.nowMs()};

        JsonPullReader reader(file);
        if (reader.peek() != JsonPullReader::Kind::Object)
            throw JsonSyntaxError("the document is not a JSON object");
        reader.beginObject();
        std::optional<QString> version;
        bool sawTables = false;
        bool sawTableOfWrongType = false;
        bool sawTableOfRows = false;
        RefusedRows refusals;
        const auto versionAccepted = [&version] { return version && version->startsWith(u"1."_s); };
        const auto invalidTable = [&](const QString& name) {
            result.messages.append(u"Invalid data for table: "_s + name);
            sawTableOfWrongType = true;
        };
        QString member;
        while (reader.nextMember(member)) {
            if (member == u"version"_s) {
                QString text;
                if (reader.peek() == JsonPullReader::Kind::Object || reader.peek() == JsonPullReader::Kind::Array) {
                    reader.skipValue();
                    text = u"(not a plain value)"_s;
                } else {
                    reader.readScalar(&text);
                }
                version = text_limits::quotedName(text);
                if (!versionAccepted())
                    return failed(u"Version mismatch: expected 1.x, got "_s + *version);
                continue;
            }
            if (member != u"tables"_s || reader.peek() != JsonPullReader::Kind::Object) {
                reader.skipValue();
                continue;
            }
            sawTables = true;
            reader.beginObject();
            QString table;
            while (reader.nextMember(table)) {
                if (!transferableTables().contains(table)) {
                    reader.skipValue();
                    result.messages.append(u"Skipped unknown table: "_s + text_limits::quotedName(table));
                    continue;
                }
                if (reader.peek() != JsonPullReader::Kind::Array) {
                    reader.skipValue();
                    invalidTable(table);
                    continue;
                }
                try {
                    if (control)
                        control->setTable(table);
                    // A list is the table's rows when it holds a record or nothing at all; one of plain values
                    // only is invalid data like a member that is no list, and a replace leaves that table alone.
                    bool taken = false;
                    bool sawOtherElement = false;
                    const auto takeTable = [&] {
                        if (taken)
                            return;
                        taken = true;
                        if (mode == ImportMode::Replace)
                            import->clearTable(table);
                        result.counts.insert(table, 0);
                    };
                    reader.beginArray();
                    QList<QPair<QString, QVariant>> row;
                    while (reader.nextElement()) {
                        rowDone(control);
                        if (reader.peek() != JsonPullReader::Kind::Object) {
                            reader.skipValue();
                            sawOtherElement = true;
                            continue;
                        }
                        takeTable();
                        row.clear();
                        reader.beginObject();
                        QString column;
                        while (reader.nextMember(column)) {
                            if (column.endsWith(u"_iso"_s)) {
                                reader.skipValue(); // added by the export, not a column
                                continue;
                            }
                            column = text_limits::quotedName(column); // no column is that long: it stays unknown
                            const JsonPullReader::Kind kind = reader.peek();
                            if (kind == JsonPullReader::Kind::Object || kind == JsonPullReader::Kind::Array)
                                throw std::runtime_error("value of " + text_limits::quotedName(column).toStdString()
                                                         + " is not a plain value");
                            QVariant value = text_limits::boundedValue(column, reader.readScalar());
                            const auto same = std::find_if(row.begin(), row.end(),
                                                           [&column](const auto& m) { return m.first == column; });
                            if (same != row.end())
                                same->second = std::move(value); // the last of repeated members counts
                            else
                                row.append({column, std::move(value)});
                        }
                        try {
                            import->writeRow(table, row, options);
                        } catch (const RowRefused& refused) {
                            refusals.add(table, QString::fromUtf8(refused.what()));
                        } catch (const KeyRepeated& repeated) {
                            refusals.addRepeatedKey(table, repeated.columns, repeated.values);
                        }
                        slices.rowDone();
                    }
                    if (!sawOtherElement)
                        takeTable();
                    if (taken)
                        sawTableOfRows = true;
                    else
                        invalidTable(table);
                } catch (const JsonSyntaxError&) {
                    throw;
                } catch (const JobCancelled&) {
                    throw;
                } catch (const PastGenerationError&) {
                    throw;
                } catch (const std::exception& e) {
                    throw TableFailure{table, QString::fromUtf8(e.what()), target.faultOf(e)};
                }
            }
        }
        reader.expectEnd();
        if (!versionAccepted())
            return failed(u"Version mismatch: expected 1.x, got "_s + version.value_or(u"null"_s));
        if (!sawTables)
            return failed(u"No tables data found"_s);
        if (sawTableOfWrongType && !sawTableOfRows) {
            // Tables were given, none of them as rows: the file is not what it claims to be.
            result.messages.prepend(u"Invalid data: no table of the file is a list of records"_s);
            return result;
        }
        if (!refusals.isEmpty()) {
            result.messages = refusals.messages();
            result.repeatedKeys = refusals.firstRepeatedKeys();
            return result;
        }
        QHash<QString, qint64> written;
        const SliceBreak betweenSlices = [control, &pause] {
            if (control)
                control->throwIfCancelled();
            if (pause)
                pause();
        };
        try {
            written = import->commit(betweenSlices);
        } catch (const TableWriteFailed& failure) {
            throw TableFailure{failure.table, QString::fromUtf8(failure.what()), failure.fault};
        }
        // The rows are the store's from here on: nothing that follows makes the import fail.
        for (auto it = written.begin(); it != written.end(); ++it)
            result.counts.insert(it.key(), it.value());
        result.success = true;
        takeImportedAssignments();
        return result;
    } catch (const JobCancelled&) {
        ImportResult cancelled = failed(u"Import cancelled"_s);
        cancelled.cancelled = true;
        return cancelled;
    } catch (const PastGenerationError&) {
        return ImportResult::stoppedByClear(); // the staged rows and any new file went with the import
    } catch (const JsonSyntaxError& e) {
        return failed(u"Invalid JSON format: "_s + QString::fromUtf8(e.what()));
    } catch (const TableFailure& failure) {
        result.messages = {u"Error importing "_s + failure.table + u": "_s + failure.error,
                           u"Import failed: "_s + failure.error};
        result.fault = failure.fault;
        return result;
    } catch (const std::exception& e) {
        result.messages.append(u"Import failed: "_s + QString::fromUtf8(e.what()));
        result.fault = target.faultOf(e);
        return result;
    }
}

} // namespace orvane
