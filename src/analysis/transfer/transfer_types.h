#pragma once

#include "store/store_fault.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

enum class ExportFormat { Json, Csv };

// The groups of data that can leave the app, each with its tables.
enum class ExportDataType { UsageEvents, Tasks, Goals, AiReports, AppRules };

inline const QList<ExportDataType> kAllExportDataTypes{ExportDataType::UsageEvents, ExportDataType::Tasks,
                                                       ExportDataType::Goals, ExportDataType::AiReports,
                                                       ExportDataType::AppRules};

// The group's tables, in the order they are written.
QStringList exportTablesOf(ExportDataType type);
// The eleven tables that export writes and import accepts; nothing else ever leaves or enters this way.
const QStringList& transferableTables();
// The column that a date range bounds in the table, "" for tables that are always taken whole.
QString exportTimeColumn(const QString& table);

struct ExportResult {
    QString path;          // the JSON file or the CSV folder
    qint64 recordCount = 0; // rows over all tables
    qint64 sizeBytes = 0;   // of the file, or of every file under the folder
    QStringList unreadableTables; // read only in part, from a damaged store
};

enum class ImportMode { Merge, Replace };

// Rows of one table of a file that hold the same key, which refuses the file.
struct RepeatedKeys {
    QString table;
    QStringList columns;  // the key's columns, e.g. "category" and "key"
    QStringList values;   // the first repeated key's values as quoted in messages, e.g. "\"app\"", "\"code\""
    qint64 rows = 0;      // the rows holding that key, the first of them included
    qint64 otherRows = 0; // rows repeating other keys of the table
};

struct ImportResult {
    QMap<QString, qint64> counts; // rows written per table
    QStringList messages;
    bool success = false;
    StoreFault fault = StoreFault::Other; // of a failure that the store met (a full disk, say)
    bool cancelled = false; // stopped on request; nothing was written
    bool dataCleared = false; // stopped because the local data was cleared while it ran; nothing of it stays
    std::optional<RepeatedKeys> repeatedKeys; // the first table whose rows repeat a key, when that refused the file

    qint64 totalCount() const;
    // The result of an import that the clearing of the local data stopped (see dataCleared).
    static ImportResult stoppedByClear();
};

} // namespace orvane
