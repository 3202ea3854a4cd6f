#pragma once

#include "core/off_thread.h"

#include <QByteArray>
#include <QJsonValue>

#include <QCoroTask>

namespace orvane::bulkyJson {

// Whether encoding the value is worth a trip to the thread pool: pages of rows (a thousand values or more within its
// first three levels) take the interface thread tens of milliseconds; small bodies stay on the caller's thread, so
// that a request goes out before the caller's next turn of the event loop.
bool isBulky(const QJsonValue& value);

// The body as encoded by `encode`, away from the caller's thread when it is bulky.
template <typename Encode>
QCoro::Task<QByteArray> encoded(QJsonValue value, Encode encode)
{
    if (!isBulky(value))
        co_return encode(value);
    auto work = [value, encode] { return encode(value); };
    co_return co_await offThread(std::move(work));
}

// The JSON of an answer's body (see HttpResponse::parseJson), parsed away from the caller's thread unless it is a
// few kilobytes: a page of rows takes the interface thread milliseconds to parse.
QCoro::Task<QJsonValue> decoded(QByteArray body);

} // namespace orvane::bulkyJson
