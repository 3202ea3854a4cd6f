#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace orvane {

// Turns stored milliseconds into local date-times for many rows at once. It goes through the system zone's own
// transition rules, which costs a fraction of the C library's local-time conversion (that one re-reads the zone
// settings on every call); the results keep the clock changes of the zone like any local time.
class LocalTimeConverter final {
public:
    QDateTime operator()(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(ms, m_zone); }

private:
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};

} // namespace orvane
