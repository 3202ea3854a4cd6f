#pragma once

#include "analysis/transfer/store_recovery.h"
#include "store/store_fault.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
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

// Told, on the thread that opens the store, what the open does besides opening.
struct StoreOpeningSteps {
    std::function<void()> rebuilding = {}; // a new file is made from a kept export first (it takes a while)
    std::function<void(const LeftNewFile&)> leftNewFile = {}; // and what came of it, or of a put-back under way
};

// Opens the local database on its worker before anything else uses it. When it cannot be opened (written by a
// newer version, a full disk, not a database or damaged, read-only, a folder in its place or that cannot be
// written) the
// failure is logged and the text for the user is returned: the path and the reason, in the active language.
// A failed open changes nothing in the file. After a successful open the file's pages are checked as the next
// job, ahead of any write (a damaged file shows on the damaged-file bar). A new file that a process ended while
// starting it from a damaged one is finished first from the kept export, or else the damaged file is put back;
// what CSV exports of a killed process left is removed; steps are told of the new file.
QCoro::Task<std::optional<StoreOpenFailure>> openLocalStore(DatabaseWorker& store, const Clock& clock,
                                                            StoreOpeningSteps steps = {});

// For a damaged file: sets it aside next to it under a new name (it is kept) and opens a new file instead.
QCoro::Task<std::optional<StoreOpenFailure>> openNewStoreFile(DatabaseWorker& store);

// The user's text for a database at `path` that could not be opened; `detail` is the error as the database
// library gave it. The reason comes from the fault, else from the file and its folder as they are now.
QString describeStoreFailure(const QString& path, const QString& detail, StoreFault fault);

} // namespace orvane
