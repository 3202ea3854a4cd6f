#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The schema version (user_version) that a database file's header holds, read from the file itself without
// SQLite; nothing for a file that does not begin with a database header (an empty file, a folder, junk).
std::optional<int> headerSchemaVersion(const QString& path);

} // namespace orvane
