#pragma once

#include "analysis/transfer/transfer_types.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvane {

class Clock;
class SqliteService;

// What starting over from a damaged database did.
struct StoreRecovery {
    ExportResult readable;  // what could be read, as an export in the exports folder
    QString damagedPath;    // where the damaged file now is; it is kept
    ImportResult imported;  // what the new file got from that export
};

// The steps of starting a new file after the export, in order. A process that ends after any of them leaves
// what the next start finishes (finishStartedNewFile).
enum class NewFileStep {
    NoteWritten,  // the note of what is under way is beside the file; the damaged file has not moved yet
    FileSetAside, // the damaged file is aside; no file at the store's path
    Filling,      // the new file fills under a name of its own (told every few thousand rows)
    InPlace,      // the new file is in place and open; the note is still there
};
using NewFileStepReached = std::function<void(NewFileStep)>;

// Starts a new database file from what a damaged one still holds: exports what can be read, sets the damaged
// file aside next to it (never deletes it), fills a new file from the export under a name of its own and puts it
// in the store's place. Until then a note beside the file says what is under way. Nothing is changed when the
// export cannot be written; when the new file cannot be made the damaged file is put back (open, read-only) and
// the failure thrown. Runs inside a job of the database worker; exportsFolder is empty for the usual exports
// folder; reached, when given, is told each step.
StoreRecovery startNewFileFromReadable(SqliteService& store, const Clock& clock, const QString& exportsFolder = {},
                                       const NewFileStepReached& reached = {});

// Before the store opens: finishes what a process that ended inside startNewFileFromReadable left. The new file
// is made from the kept export; when that cannot be done, the damaged file is put back, so that the store never
// opens an empty new file in its place. Returns what was finished, nothing when no start was under way or the
// damaged file was put back.
std::optional<StoreRecovery> finishStartedNewFile(SqliteService& store, const Clock& clock);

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
