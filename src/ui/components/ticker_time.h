#pragma once

#include <QDateTime>
#include <QString>

namespace orvane {

// The duration ticker's arithmetic: the value shown at a moment and its "HH:MM:SS" text.
struct TickerTime final {
    TickerTime() = delete;

    // baseSeconds plus the whole seconds since fetchedAt; never less than baseSeconds.
    static qint64 valueAt(qint64 baseSeconds, const QDateTime& fetchedAt, qint64 nowMs);
    // How long until `valueAt` next changes: the next whole second after the fetch moment.
    static qint64 msUntilNextChange(const QDateTime& fetchedAt, qint64 nowMs);
    // Two-digit hours (more when needed, never capped), minutes and seconds joined by ":".
    static QString format(qint64 seconds);
};

} // namespace orvane
