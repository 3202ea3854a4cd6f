#include "analysis/transfer/store_recovery.h"

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"
#include "core/app_log_service.h"
#include "store/sqlite_service.h"

using namespace Qt::StringLiterals;

namespace orvane {

StoreRecovery startNewFileFromReadable(SqliteService& store, const Clock& clock, const QString& exportsFolder)
{
    StoreRecovery recovery;
    recovery.readable = DataExportService(store, clock, exportsFolder).exportReadable();
    recovery.damagedPath = store.setFileAside();
    store.open();
    recovery.imported = DataImportService(store, clock).importFromJson(recovery.readable.path, ImportMode::Replace);
    AppLogService::logSystem(u"New database started from a damaged one"_s,
                             {{u"export"_s, recovery.readable.path},
                              {u"aside"_s, recovery.damagedPath},
                              {u"read"_s, recovery.readable.recordCount},
                              {u"imported"_s, recovery.imported.totalCount()},
                              {u"unreadable"_s, recovery.readable.unreadableTables.join(u", "_s)}});
    return recovery;
}

} // namespace orvane
