#pragma once

#include "store/table_columns.h"

#include <QString>
#include <QVariant>

#include <stdexcept>

namespace orvane {

// A row whose values make no sense for its table (a value of the wrong type, a time outside any plausible span, an
// end before its start, a negative duration …); thrown before anything of the row is written. The text says why
// without quoting the row, so that equal reasons can be counted together.
class RowRefused final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value as the column stores it: a whole number given as a real becomes an integer in an integer column.
// Throws RowRefused for a value that cannot belong in a column of that declared type (text in a number column, a
// number in a text column). Null fits everywhere (NOT NULL is the database's own check); booleans fit numeric
// columns as 0 and 1. Every row written from outside (an import, a row from the backend) goes through it.
QVariant fittedValue(const QString& table, const TableColumn& column, const QVariant& value);

} // namespace orvane
