#pragma once

#include "store/store_fault.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

class Clock;
class DatabaseWorker;

// Why the local database could not be opened: the text for the user and the kind of fault, which decides what
// the user is offered.
struct StoreOpenFailure {
    QString text;
    StoreFault fault = StoreFault::Other;
};

// Opens the local database on its worker before anything else uses it. When it cannot be opened (written by a
// newer version, a full disk, not a database or damaged, read-only, a folder that cannot be written) the
// failure is logged and the text for the user is returned: the path and the reason, in the active language.
// A failed open changes nothing in the file. After a successful open the file's pages are checked as the next
// job, ahead of any write (a damaged file shows on the damaged-file bar). A new file that a process ended while
// starting it from a damaged one is finished first from the kept export, or else the damaged file is put back;
// what CSV exports of a killed process left is removed.
QCoro::Task<std::optional<StoreOpenFailure>> openLocalStore(DatabaseWorker& store, const Clock& clock);

// For a damaged file: sets it aside next to it under a new name (it is kept) and opens a new file instead.
QCoro::Task<std::optional<StoreOpenFailure>> openNewStoreFile(DatabaseWorker& store);

// The user's text for a database at `path` that could not be opened; `detail` is the error as the database
// library gave it. The reason comes from the fault, else from the file and its folder as they are now.
QString describeStoreFailure(const QString& path, const QString& detail, StoreFault fault);

} // namespace orvane
