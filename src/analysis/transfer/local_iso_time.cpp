#include "analysis/transfer/local_iso_time.h"

#include <QDateTime>

namespace orvane {

namespace {

constexpr qint64 kQuarterHourMs = 15 * 60 * 1000;

// Year, month and day of a count of days since 1970-01-01 (the proleptic Gregorian calendar).
void civilFromDays(qint64 days, int& year, int& month, int& day)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

void appendDigits(char*& at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    at += width;
}

} // namespace

int LocalIsoTime::offsetSeconds(qint64 ms)
{
    const qint64 bucket = ms / kQuarterHourMs;
    auto it = m_offsets.constFind(bucket);
    if (it != m_offsets.constEnd())
        return *it;
    const int offset = m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(bucket * kQuarterHourMs, Qt::UTC));
    m_offsets.insert(bucket, offset);
    return offset;
}

bool LocalIsoTime::append(QByteArray& out, qint64 ms)
{
    if (ms < 0 || ms > kLatestMs)
        return false;
    const qint64 local = ms + qint64(offsetSeconds(ms)) * 1000;
    const qint64 days = local / 86'400'000;
    const qint64 inDay = local % 86'400'000;
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    if (year > 9999)
        return false;
    char text[23];
    char* at = text;
    appendDigits(at, year, 4);
    *at++ = '-';
    appendDigits(at, month, 2);
    *at++ = '-';
    appendDigits(at, day, 2);
    *at++ = 'T';
    appendDigits(at, static_cast<int>(inDay / 3'600'000), 2);
    *at++ = ':';
    appendDigits(at, static_cast<int>(inDay / 60'000 % 60), 2);
    *at++ = ':';
    appendDigits(at, static_cast<int>(inDay / 1000 % 60), 2);
    *at++ = '.';
    appendDigits(at, static_cast<int>(inDay % 1000), 3);
    out.append(text, sizeof text);
    return true;
}

QString LocalIsoTime::format(qint64 ms)
{
    QByteArray text;
    append(text, ms);
    return QString::fromLatin1(text);
}

} // namespace orvane
