#pragma once

#include <QString>
#include <QVariantList>

namespace orvane::systemAppFilter {

// Shell and system processes left out of the day's events, the range breakdowns, the device list and the
// uncategorised list. A row passes when neither its app_name nor its key is one of the names (lower case).
// `prefix` is put before each column (a table alias with its dot, for joins).
QString clause(const QString& prefix = {});
// The values for the clause's placeholders, in order.
QVariantList args();

// The same test with the names written out, for a trigger (which takes no bound values). Each name is compared in
// a CASE: a list after IN would be built into a temporary index on every row the trigger sees.
QString literalClause(const QString& prefix);

} // namespace orvane::systemAppFilter
