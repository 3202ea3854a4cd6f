#include "cloud/backend/bulky_json.h"

#include "cloud/backend/http_response.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orvane::bulkyJson {

namespace {

constexpr qsizetype kBulkyValues = 1000;
constexpr qsizetype kBulkyBytes = 256 * 1024;

qsizetype countValues(const QJsonValue& value, int depth)
{
    if (depth == 0)
        return 0;
    qsizetype count = 0;
    const auto add = [&](const QJsonValue& child) { count += 1 + countValues(child, depth - 1); };
    if (value.isArray()) {
        for (const QJsonValue& child : value.toArray())
            add(child);
    } else if (value.isObject()) {
        for (const QJsonValue& child : value.toObject())
            add(child);
    }
    return count;
}

} // namespace

bool isBulky(const QJsonValue& value)
{
    return countValues(value, 3) >= kBulkyValues;
}

QCoro::Task<QJsonValue> decoded(QByteArray body)
{
    if (body.size() < kBulkyBytes)
        co_return HttpResponse::parseJson(body);
    auto work = [body] { return HttpResponse::parseJson(body); };
    co_return co_await offThread(std::move(work));
}

} // namespace orvane::bulkyJson
