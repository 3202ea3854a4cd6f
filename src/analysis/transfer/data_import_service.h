#pragma once

#include "analysis/transfer/transfer_types.h"
#include "store/job_control.h"

#include <QString>

namespace orvane {

class Clock;
class JobControl;
class SqliteService;

// Reads a JSON export back into the local store, merging it into the present data or replacing the tables it
// holds. The file is read piece by piece (memory stays near a megabyte plus one row, whatever the file's size),
// staged apart and written all or nothing at the end: a file that is not an export, or a row that does not fit
// its table, changes nothing. Rows whose values make no sense (RowRefused: a wrong type, an implausible time, an end before its
// start, a negative or overlong duration) are all counted, per table and reason, and so are rows that repeat the
// key of an earlier row of their table (which would otherwise replace it); then the whole file is refused, in
// either mode. Only the export's eleven tables are written, and only with columns the local table has. Runs inside a
// job of the database worker.
class DataImportService final {
public:
    DataImportService(SqliteService& store, const Clock& clock);

    // Never throws: every failure is a result with success false and the reason as its first message.
    // Merge replaces a stored row with the same key unless the stored row changed later than the file's;
    // replace empties each table named in the file before writing its rows. Rows get local_updated_at set to
    // now, so that sync uploads them.
    // control, when given, is told the progress: first the bytes of a quick pass that counts the file's rows,
    // then the rows done of the rows in the file and the table being written. A cancel there stops the import
    // between two rows and undoes all of it (the result says cancelled). A replace keeps the rows that other
    // jobs wrote into its tables while it ran.
    // pause, when given, is called every few thousand rows or 50 ms with no transaction open (see
    // DatabaseWorker::runSliced), also while a replace or a long merge builds the store's new file; the store is
    // unchanged until the last step, which holds the store for a few milliseconds (see
    // TableTransferStore::Import::commit). A merge keeps the rows that other jobs wrote meanwhile over the file's.
    // A pause that throws PastGenerationError (the local data was cleared in it) stops the import with nothing
    // of it written; the result says so (ImportResult::dataCleared).
    ImportResult importFromJson(const QString& path, ImportMode mode, JobControl* control = nullptr,
                                const SliceBreak& pause = {});

private:
    void takeImportedAssignments(); // new events take the imported category assignments

    SqliteService& m_store;
    const Clock& m_clock;
};

} // namespace orvane
