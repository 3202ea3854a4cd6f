#pragma once

#include "analysis/transfer/store_recovery.h"
#include "app/store_failure_text.h"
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
    std::function<void(const LeftNewFile&)> leftNewFile = {}; // what came of a new file under way, if one was
    QString exportsFolder = {}; // where the new file's export went; empty: the usual exports folder
};

// Opens the local database on its worker before anything else uses it. When it cannot be opened (written by a
// newer version, a full disk or quota, not a database or damaged, a file or disk that cannot be written, a folder
// in its place) the failure is logged and the text for the user is returned (describeStoreFailure): the path, the
// reason, and what the attempt left there and where a damaged file set aside is, in the active language. After a
// successful open the file's pages are checked as the next job, ahead of any write (a damaged file shows on the
// damaged-file bar). A new file that a process ended while starting it from a damaged one is finished first from
// the kept export, or else the damaged file is put back; what CSV exports of a killed process left is removed;
// steps are told of what came of the new file.
QCoro::Task<std::optional<StoreOpenFailure>> openLocalStore(DatabaseWorker& store, const Clock& clock,
                                                            StoreOpeningSteps steps = {});

// For a damaged file: sets it aside next to it under a new name (it is kept) and opens a new file instead; a new
// file that was under way from it is given up, its export kept.
QCoro::Task<std::optional<StoreOpenFailure>> openNewStoreFile(DatabaseWorker& store);

} // namespace orvane
