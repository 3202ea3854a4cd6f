#pragma once

#include "analysis/transfer/transfer_types.h"
#include "store/table_transfer_store.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace orvane {

class Clock;
class JobControl;
class LocalIsoTime;
class SqliteService;
class TableTransferStore;

// Writes chosen groups of the user's data out of the local store: one JSON file (the form that import reads
// back) or a folder with one CSV file per table, named with the local time of the export, in the documents
// folder's "exports". Rows are streamed from the store to the file; no table is held in memory. Runs inside a job
// of the database worker, or on a snapshot of the store (DatabaseWorker::readSnapshot) so that no job waits for it.
class DataExportService final {
public:
    // exportsFolder: where exports go; empty for the documents folder's "exports".
    DataExportService(SqliteService& store, const Clock& clock, QString exportsFolder = {});
    DataExportService(TableTransferStore& source, const Clock& clock, QString exportsFolder = {});

    // Rows of tables with a time column are limited to [start, end) when either bound is given (a range of days
    // passes the first day's midnight and the midnight after the last day). Soft-deleted rows never leave.
    // Failures (no documents folder, a folder or file that cannot be written, a table that cannot be read)
    // are thrown; a CSV export that fails half-way keeps the files it finished, and one that finished none
    // leaves no folder. A CSV folder takes its name only once complete: what an export killed half-way left
    // is removed by the next export.
    // control, when given, learns the rows done of the rows in range and the table being written, and a cancel
    // there stops the export between two rows with JobCancelled, leaving no JSON file. A read stopped because the
    // local data was cleared meanwhile (PastGenerationError, see DatabaseWorker::readSnapshot) leaves no file at all.
    ExportResult exportData(const QList<ExportDataType>& types, ExportFormat format,
                            std::optional<QDateTime> start = {}, std::optional<QDateTime> end = {},
                            JobControl* control = nullptr);

    // Everything that can still be read out of a damaged store, as one JSON file at path (one that
    // readableExportPath gave): a table with broken pages keeps the rows read before and after them and is named in
    // unreadableTables. The file takes its name only once complete.
    ExportResult exportReadable(const QString& path);
    QString readableExportPath() const; // a new name in the exports folder, which it makes

    static QString defaultExportsFolder(); // the documents folder's "exports"
    // Whether path is a JSON file that this exporter named (by its name: stem, local time and number) in
    // exportsFolder (empty: the usual one), the only files ever removed as exports.
    static bool isJsonExportIn(const QString& path, const QString& exportsFolder);
    // Leftovers of CSV exports that never ended (the app was killed while writing), in exportsFolder: in each such
    // folder the files this exporter writes are removed, then the folder when that emptied it. Anything else
    // stays, and so does anything that cannot be removed.
    static void removeUnfinishedExports(const QString& exportsFolder);
    // Removes an export this exporter wrote at path: the JSON file, or the files of a CSV folder and then the
    // folder when that emptied it.
    static void removeExport(const QString& path);

    // One stored value as a CSV field: null empty, an integer above 946684800000 (1 January 2000 in
    // milliseconds) as local ISO time, other values in their plain form; a text beginning with "=", "+", "-",
    // "@", a tab or a carriage return gets a leading "'" so that spreadsheets never run it; then quoted as
    // RFC 4180 asks when it holds a comma, a quote or a line break.
    static QByteArray csvField(const QVariant& value, LocalIsoTime& iso);
    static QByteArray escapeCsvField(const QByteArray& text);

private:
    QString exportDir() const;
    QString stamp() const; // the local time of the export, in file names
    QString freeName(const QString& dir, const QString& stem, const QString& suffix) const;
    ExportResult exportJson(const QStringList& tables, const QString& path, const TransferFilter& range,
                            JobControl* control, bool pastBrokenTables = false);
    ExportResult exportCsv(const QStringList& tables, const QString& folder, const TransferFilter& range,
                           JobControl* control);
    qint64 writeCsvFiles(const QStringList& tables, const QString& folder, const TransferFilter& range,
                         JobControl* control); // the rows written

    std::unique_ptr<TableTransferStore> m_ownSource; // when made for a store
    TableTransferStore& m_source;
    const Clock& m_clock;
    QString m_exportsFolder;
};

} // namespace orvane
