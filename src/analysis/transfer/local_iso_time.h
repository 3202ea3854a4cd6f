#pragma once

#include <QByteArray>
#include <QHash>
#include <QTimeZone>

namespace orvane {

// Writes milliseconds since the epoch as local time in ISO 8601 without offset ("2025-03-07T21:05:09.000"),
// fast enough for millions of values: the zone's offset is looked up once per quarter hour of UTC (zones change
// their offset only at such boundaries) and the fields are computed, not formatted by QDateTime.
class LocalIsoTime final {
public:
    static constexpr qint64 kLatestMs = 253402300799999; // 9999-12-31T23:59:59.999 UTC

    // False (out untouched) for a time before the epoch or after kLatestMs.
    bool append(QByteArray& out, qint64 ms);
    QString format(qint64 ms); // "" when append would refuse

private:
    int offsetSeconds(qint64 ms);

    QTimeZone m_zone = QTimeZone::systemTimeZone();
    QHash<qint64, int> m_offsets; // by quarter hour of UTC
};

} // namespace orvane
