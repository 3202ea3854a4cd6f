#pragma once

#include "analysis/transfer/store_recovery.h"
#include "store/store_fault.h"

#include <QString>

#include <exception>
#include <optional>

namespace orvane {

// What is at a path, to tell afterwards whether something changed it.
struct PathState {
    enum class Kind { Missing, File, Folder, Other };
    Kind kind = Kind::Missing;
    quint64 identity = 0;  // of the file system's entry (0 where not known)
    qint64 size = 0;
    qint64 modified = 0;   // in nanoseconds
    friend bool operator==(const PathState&, const PathState&) = default;

    static PathState of(const QString& path);
};

// Why the database could not be opened, as its error tells.
struct StoreOpenCause {
    QString detail;                       // the error's text
    StoreFault fault = StoreFault::Other;
    int systemError = 0;                  // the system's refusal behind it; 0 when none was told

    static StoreOpenCause of(const std::exception& error);
};

// The user's text for the database at `path` that could not be opened, in the active language: the path, the
// reason, the error's details and what the attempt left there. The reason comes from the fault, else from the
// system's refusal (asked of the files as they are now when the error told none). What is at the path is
// compared with `before`, as it was when the attempt began; `moved` is what was known then of a damaged file set
// aside and its export (empty paths when not known), whose whereabouts are then told as they are now.
QString describeStoreFailure(const QString& path, const StoreOpenCause& cause, const PathState& before,
                             const std::optional<StoreRecovery>& moved = {});

} // namespace orvane
