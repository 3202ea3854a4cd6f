#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace orvane {

// Thrown by TableTransferStore::Import::commit for a table whose staged rows could not be written (a key the table
// already holds, a value the table requires that the rows lack); nothing of the import was kept.
class TableWriteFailed final : public std::runtime_error {
public:
    TableWriteFailed(QString table, const std::string& reason) : std::runtime_error(reason), table(std::move(table)) {}
    QString table;
};

} // namespace orvane
