#pragma once

#include <QString>

namespace orvane {

// Table, procedure and column names go into request paths and filters as they are; only plain identifiers
// (letters, digits, "_", not starting with a digit) are let through. Throws std::invalid_argument otherwise.
const QString& requireIdentifier(const QString& name);

} // namespace orvane
