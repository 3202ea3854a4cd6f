#pragma once

#include "analysis/transfer/transfer_types.h"
#include "store/job_control.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class Clock;
class SqliteService;
class TableTransferStore;

// The data section's export, read from a snapshot so that no job waits for it:
// worker.readSnapshot(ExportData{…}). See DataExportService::exportData.
struct ExportData {
    QList<ExportDataType> types;
    ExportFormat format = ExportFormat::Json;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    const Clock& clock;
    QString exportsFolder; // empty for the documents folder's "exports"
    std::shared_ptr<JobControl> control; // progress and Cancel; may be null

    ExportResult operator()(TableTransferStore& source) const;
    // A finished export of data cleared before its result was taken: its file or folder goes.
    void discard(const ExportResult& exported) const;
};

// The data section's import, written in slices with the app's other jobs between them:
// worker.runSliced(ImportData{…}). See DataImportService::importFromJson.
struct ImportData {
    QString path;
    ImportMode mode = ImportMode::Merge;
    const Clock& clock;
    std::shared_ptr<JobControl> control; // progress and Cancel; may be null

    ImportResult operator()(SqliteService& store, const SliceBreak& pause) const;
};

} // namespace orvane
