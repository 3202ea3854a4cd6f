#pragma once

#include "store/store_fault.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace orvane {

// Thrown by TableTransferStore::Import::commit for a table whose staged rows could not be written (a key the table
// already holds, a value the table requires that the rows lack, a full disk); nothing of the import was kept.
// It keeps what the cause tells of the store's disk (storeFaultOf).
class TableWriteFailed final : public std::runtime_error {
public:
    // cause was met on connection.
    TableWriteFailed(QString table, const std::exception& cause, SQLite::Database& connection)
        : std::runtime_error(cause.what()), table(std::move(table)), fault(storeFaultOf(cause, connection))
    {
    }
    QString table;
    StoreFault fault;
};

} // namespace orvane
