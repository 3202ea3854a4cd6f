#include "cloud/backend/bulky_json.h"

#include "cloud/backend/http_response.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orvane::bulkyJson {

namespace {

constexpr qsizetype kBulkyValues = 1000;
// An answer of this size parses in about a third of a millisecond; the answer to an upload of 2,000 rows (their
// keys and server times) or a downloaded page of 500 rows is ten times larger or more.
constexpr qsizetype kBulkyBytes = 16 * 1024;

// Counts the values within `depth` levels, stopping once `budget` is reached. The containers are walked through
// const references: iterating a shared one by value would detach it, copying pages of rows just to count them.
qsizetype countValues(const QJsonValue& value, int depth, qsizetype budget)
{
    if (depth == 0)
        return 0;
    qsizetype count = 0;
    const auto add = [&](const QJsonValue& child) {
        count += 1 + countValues(child, depth - 1, budget - count - 1);
        return count < budget;
    };
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (auto it = array.constBegin(); it != array.constEnd() && add(*it); ++it) {
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd() && add(it.value()); ++it) {
        }
    }
    return count;
}

} // namespace

bool isBulky(const QJsonValue& value)
{
    return countValues(value, 3, kBulkyValues) >= kBulkyValues;
}

QCoro::Task<QJsonValue> decoded(QByteArray body)
{
    if (body.size() < kBulkyBytes)
        co_return HttpResponse::parseJson(body);
    auto work = [body] { return HttpResponse::parseJson(body); };
    co_return co_await offThread(std::move(work));
}

} // namespace orvane::bulkyJson
