#pragma once

#include "analysis/transfer/transfer_types.h"

#include <QString>

namespace orvane {

class Clock;
class SqliteService;

// Reads a JSON export back into the local store, merging it into the present data or replacing the tables it
// holds. The file is read piece by piece (memory stays near a megabyte plus one row) and written in one
// transaction: a file that is not an export, or a row that does not fit its table, changes nothing. Only the
// export's eleven tables are written, and only with columns the local table has.
class DataImportService final {
public:
    static constexpr qint64 kMaxFileBytes = 200LL * 1024 * 1024;

    DataImportService(SqliteService& store, const Clock& clock, qint64 maxFileBytes = kMaxFileBytes);

    // Never throws: every failure is a result with success false and the reason as its first message.
    // Merge replaces a stored row with the same key unless the stored row changed later than the file's;
    // replace empties each table named in the file before writing its rows. Rows get local_updated_at set to
    // now, so that sync uploads them.
    ImportResult importFromJson(const QString& path, ImportMode mode);

private:
    SqliteService& m_store;
    const Clock& m_clock;
    qint64 m_maxFileBytes;
};

} // namespace orvane
