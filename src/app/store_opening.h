#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

class DatabaseWorker;

// Opens the local database on its worker before anything else uses it. When it cannot be opened (not a database, damaged,
// read-only, a folder that cannot be written) the failure is logged and the text for the user is returned: the
// path and the reason, in the active language. A failed open changes nothing in the file.
QCoro::Task<std::optional<QString>> openLocalStore(DatabaseWorker& store);

// The user's text for a database at `path` that could not be opened; `detail` is the error as the database
// library gave it. The reason is read from the file and its folder as they are now.
QString describeStoreFailure(const QString& path, const QString& detail);

} // namespace orvane
