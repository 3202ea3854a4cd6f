#pragma once

#include <QDateTime>

namespace orvane::test {

// The stand-in's "now": the wall clock unless a test pins it. Token lifetimes, server_updated_at stamps and
// realtime commit times all read it.
class StandinClock final {
public:
    QDateTime now() const { return m_pinned.isValid() ? m_pinned : QDateTime::currentDateTimeUtc(); }
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    qint64 nowSecs() const { return nowMs() / 1000; }

    // An invalid date-time returns to the wall clock.
    void setNow(const QDateTime& now) { m_pinned = now.isValid() ? now.toUTC() : QDateTime(); }

private:
    QDateTime m_pinned;
};

} // namespace orvane::test
