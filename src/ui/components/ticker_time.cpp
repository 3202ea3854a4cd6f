#include "ui/components/ticker_time.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

qint64 TickerTime::valueAt(qint64 baseSeconds, const QDateTime& fetchedAt, qint64 nowMs)
{
    const qint64 elapsed = (nowMs - fetchedAt.toMSecsSinceEpoch()) / 1000; // truncated toward zero
    return baseSeconds + std::max<qint64>(elapsed, 0);
}

qint64 TickerTime::msUntilNextChange(const QDateTime& fetchedAt, qint64 nowMs)
{
    const qint64 elapsedMs = nowMs - fetchedAt.toMSecsSinceEpoch();
    return elapsedMs < 0 ? 1000 - elapsedMs : 1000 - elapsedMs % 1000;
}

QString TickerTime::format(qint64 seconds)
{
    auto remainder = [](qint64 value, qint64 divisor) { return ((value % divisor) + divisor) % divisor; };
    const qint64 hours = seconds / 3600;
    const qint64 minutes = remainder(seconds, 3600) / 60;
    const qint64 rest = remainder(seconds, 60);
    auto twoDigits = [](qint64 value) { return u"%1"_s.arg(value, 2, 10, QChar(u'0')); };
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(rest);
}

} // namespace orvane
