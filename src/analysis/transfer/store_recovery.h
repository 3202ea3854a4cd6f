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
    FileMoved,    // one of the damaged file's files (the file, its log, its shared memory) was renamed, aside or back
    FileSetAside, // the damaged file is aside; no file at the store's path
    Filling,      // the new file fills under a name of its own (told every few thousand rows)
    InPlace,      // the new file is in place and open; the note is still there
    PutBackNoted, // the new file could not be made: the note says why, and the damaged file goes back next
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

// What a start did with a new file that a process ended while starting it from a damaged one.
struct LeftNewFile {
    std::optional<StoreRecovery> finished; // made now from the kept export
    std::optional<QString> putBack;        // the damaged file is back in place instead, and why (empty: not known)
};

// Before the store opens: finishes what a process that ended inside startNewFileFromReadable left. Unless the new
// file had taken the store's place, it is made from the kept export (rebuilding, when given, is told first: it
// takes a while); when that cannot be done, or a put-back of the damaged file was under way, the damaged file is
// put back, so that the store never opens an empty new file in its place. A file that another program made at
// the store's path meanwhile is not taken for the new file: an empty one is removed, any other kept aside.
// Throws when the damaged file could not even be put back.
LeftNewFile finishStartedNewFile(SqliteService& store, const Clock& clock,
                                 const std::function<void()>& rebuilding = {});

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
