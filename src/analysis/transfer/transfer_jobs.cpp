#include "analysis/transfer/transfer_jobs.h"

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"

namespace orvane {

ExportResult ExportData::operator()(TableTransferStore& source) const
{
    return DataExportService(source, clock, exportsFolder).exportData(types, format, start, end, control.get());
}

void ExportData::discard(const ExportResult& exported) const
{
    DataExportService::removeExport(exported.path);
}

ImportResult ImportData::operator()(SqliteService& store, const SliceBreak& pause) const
{
    return DataImportService(store, clock).importFromJson(path, mode, control.get(), pause);
}

} // namespace orvane
