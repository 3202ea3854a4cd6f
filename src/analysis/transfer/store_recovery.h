#pragma once

#include "analysis/transfer/transfer_types.h"

#include <QString>

namespace orvane {

class Clock;
class SqliteService;

// What starting over from a damaged database did.
struct StoreRecovery {
    ExportResult readable;  // what could be read, as an export in the exports folder
    QString damagedPath;    // where the damaged file now is; it is kept
    ImportResult imported;  // what the new file got from that export
};

// Starts a new database file from what a damaged one still holds: exports what can be read, sets the damaged
// file aside next to it (never deletes it), creates a new file and imports the export into it. Nothing is
// changed when the export cannot be written. Runs inside a job of the database worker; exportsFolder is empty
// for the usual exports folder.
StoreRecovery startNewFileFromReadable(SqliteService& store, const Clock& clock, const QString& exportsFolder = {});

// The same as a command for the database worker: worker.run(StartNewFile{&clock, folder}).
struct StartNewFile {
    const Clock* clock;
    QString exportsFolder;

    StoreRecovery operator()(SqliteService& store) const
    {
        return startNewFileFromReadable(store, *clock, exportsFolder);
    }
};

} // namespace orvane
