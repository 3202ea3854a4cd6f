#pragma once

#include "analysis/transfer/transfer_types.h"
#include "store/local_data_id.h"
#include "store/store_fault.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvane {

class Clock;
class SqliteService;

// What starting over from a damaged database did.
struct StoreRecovery {
    ExportResult readable;  // what could be read, as an export in the exports folder
    QString damagedPath;    // where the damaged file was set aside; it is kept
    ImportResult imported;  // what the new file got from that export
    QStringList keptAside;  // files that another program made at the store's path meanwhile, kept under these names
    // The id of the damaged file's data, which the new file keeps: what was kept outside the store for that data
    // (the usage spool) stays the new file's. None when the damaged file could not say it.
    std::optional<LocalDataId> dataId;
};

// The steps of starting a new file, in order. A process that ends after any of them leaves what the next start
// finishes (finishStartedNewFile).
enum class NewFileStep {
    ExportNamed,  // the note beside the file names the export about to be written; nothing else has changed
    Exported,     // the export is written; the note does not say yet what it holds
    NoteWritten,  // the note says what the export holds; the damaged file has not moved yet
    FileMoved,    // one of the damaged file's files (the file, its log, its shared memory) was renamed, aside or back
    FileSetAside, // the damaged file is aside; no file at the store's path
    Filling,      // the new file fills under a name of its own (told every few thousand rows)
    InPlace,      // the new file is in place and open; the note is still there
    PutBackNoted, // the new file could not be made: the note says why, and the damaged file goes back next
};
using NewFileStepReached = std::function<void(NewFileStep)>;

// Why a new file could not be started from a damaged one, and what that left. When damagedInPlace, the damaged
// file is in place (open, read-only) as before the try and the export made for it is removed: nothing changed but
// the files kept aside. Otherwise not even the put-back of the damaged file could be done: left says where it and
// the export are, and the store stays closed until the next start finishes the put-back.
class NewFileFailed final : public std::runtime_error {
public:
    NewFileFailed(const std::string& why, StoreFault fault, StoreRecovery left, bool damagedInPlace);
    StoreFault fault() const { return m_fault; } // a full disk or a used-up quota is the user's to mend
    const StoreRecovery& left() const { return m_left; }
    bool damagedInPlace() const { return m_damagedInPlace; }

private:
    StoreFault m_fault;
    StoreRecovery m_left;
    bool m_damagedInPlace;
};

// Starts a new database file from what a damaged one still holds: exports what can be read, sets the damaged
// file aside next to it (never deletes it), fills a new file from the export under a name of its own and puts it
// in the store's place. From before the export until then a note beside the file says what is under way. Throws
// NewFileFailed when the new file cannot be made. Runs inside a job of the database worker; exportsFolder is empty
// for the usual exports folder; reached, when given, is told each step.
StoreRecovery startNewFileFromReadable(SqliteService& store, const Clock& clock, const QString& exportsFolder = {},
                                       const NewFileStepReached& reached = {});

// What a start did with a new file that a process ended while starting it from a damaged one.
struct LeftNewFile {
    enum class Outcome {
        None,       // none was under way, or it was broken off before the damaged file moved (its export is removed)
        Finished,   // the new file is in place: made now from the kept export, or found made
        PutBack,    // the damaged file is back in place instead, and opens as damaged; its export is removed
        Unfinished, // neither can be done, the damaged file being neither aside nor in place, or the note unreadable:
                    // the store opens what its path holds (a new file when nothing)
    };
    Outcome outcome = Outcome::None;
    // Where the damaged file and the export are, what the new file holds and what was kept aside, as far as known:
    // both paths are empty when the note could not be read.
    StoreRecovery recovery;
    QString why; // why the damaged file came back (empty: not known)
    StoreFault fault = StoreFault::Other; // of why: a full disk or a used-up quota is the user's to mend
};

// Before the store opens: finishes what a process that ended inside startNewFileFromReadable left. Unless the new
// file had taken the store's place, it is made from the kept export (rebuilding, when given, is told first: it
// takes a while); when that cannot be done, or a put-back of the damaged file was under way, the damaged file is
// put back, so that the store never opens an empty new file in its place. A file that another program made at
// the store's path meanwhile is not taken for the new file: an empty one is removed, any other kept aside.
// Throws when the damaged file could not even be put back; the note then stays. exportsFolder is the one the new
// file's export went to (empty for the usual exports folder): an export is removed only from there.
LeftNewFile finishStartedNewFile(SqliteService& store, const Clock& clock,
                                 const std::function<void()>& rebuilding = {}, const QString& exportsFolder = {});

// What the note beside the store's file at databasePath says of a new file under way: nothing when there is no
// note, empty paths when it cannot be read.
std::optional<StoreRecovery> newFileUnderWay(const QString& databasePath);

// For a damaged file that is set aside for an empty new file instead: the note of a new file under way goes,
// and what it said is returned (empty paths when it could not be read); its export stays, the user having been
// told of it.
std::optional<StoreRecovery> dropNewFileUnderWay(SqliteService& store);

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
