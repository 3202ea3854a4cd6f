#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace orvane {

// The day as "YYYY-MM-DD" (year without leading zeros), the text key of a calendar day. A date-time gives its own
// calendar day, without any time-zone conversion. An invalid date gives an empty text.
QString formatDate(QDate date);
QString formatDate(const QDateTime& dateTime);

} // namespace orvane
