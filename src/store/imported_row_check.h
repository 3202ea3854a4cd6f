#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace orvane {

// Times a row can hold: milliseconds since the epoch from 1970 up to the end of 2099 (0 is "not set").
inline constexpr qint64 kLatestPlausibleMs = 4102444800000; // 2100-01-01T00:00:00Z

// Why an imported row's times and durations make no sense, or "" when they do: a time column outside the
// plausible span, a negative duration (columns ending in _seconds or _minutes), an end before its start, or a
// duration_seconds longer than the span from start_time to end_time (rounded up to whole seconds). Only
// integer values are judged; the other values are the column type check's to refuse. The reason names the
// columns, never the values, so that equal reasons count together.
QString importedRowProblem(const QList<QPair<QString, QVariant>>& row);

} // namespace orvane
