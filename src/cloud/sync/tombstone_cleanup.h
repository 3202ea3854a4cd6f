#pragma once

#include <QHash>
#include <QString>

namespace orvane {

// What a removal of old tombstones did: per synced table the number of rows removed (0 for a table that failed),
// and the error of each table that failed.
struct TombstoneCleanup {
    QHash<QString, int> removed;
    QHash<QString, QString> failed;
};

} // namespace orvane
