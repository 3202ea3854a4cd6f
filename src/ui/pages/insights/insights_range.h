#pragma once

#include "ui/pages/insights/insights_records.h"

namespace orvane {

// Date arithmetic of the insights page, in local calendar terms (days are local midnights, never 24-hour steps).
namespace insightsRange {

// The span the statistics of a scope cover: the whole selected day; the whole week (from Monday), month or
// year that contains the selected date, ending at `now` while it is under way. A period that lies wholly after
// `now` is empty (it ends where it starts).
DateTimeRange compute(InsightsScope scope, const QDateTime& selected, const QDateTime& now);

// The selected date moved by `delta` periods: days and weeks keep the time of day; months and years go to
// local midnight, with the day clamped to the target month's length (31 March back one month is 29 February
// in a leap year, 29 February on a year is 28 February). A result after `now` becomes `now`.
QDateTime step(InsightsScope scope, const QDateTime& selected, int delta, const QDateTime& now);

// The trend's bars for a range: hours within one calendar day, days up to 31 of them, months beyond.
TrendKind trendKind(const DateTimeRange& range);

} // namespace insightsRange
} // namespace orvane
