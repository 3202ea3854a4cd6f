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

} // namespace orvane::systemAppFilter
