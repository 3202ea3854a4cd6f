#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace orvane {

// The status and body of one HTTP answer.
struct HttpResponse {
    int status = 0;
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status < 300; }
    QJsonValue json() const { return parseJson(body); }

    // Any JSON value, scalars included; undefined for an empty body or one that is not JSON.
    static QJsonValue parseJson(const QByteArray& body);
};

} // namespace orvane
