#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <optional>

namespace orvane::test::standin {

// A request body read as any JSON value: undefined for an empty body, nullopt when it is not JSON.
std::optional<QJsonValue> parseJsonBody(const QByteArray& body);

} // namespace orvane::test::standin
