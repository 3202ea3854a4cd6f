#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <chrono>
#include <optional>

namespace orvane {

// The status and body of one HTTP answer, with the headers its readers need.
struct HttpResponse {
    int status = 0;
    QByteArray body;
    QByteArray contentType; // as the answer named it, parameters included; empty when it named none
    // How long the answer asked the client to wait before it tries again ("Retry-After"), from its arrival.
    std::optional<std::chrono::milliseconds> retryAfter;
    // The backend's time when it answered: its "Date" header (whole seconds), else this device's clock at the arrival.
    qint64 answeredAtMs = 0;
    // The body's JSON once it was found to be what its endpoint answers with (undefined for no body).
    QJsonValue data;

    bool isSuccess() const { return status >= 200 && status < 300; }
    // A refusal that names when to ask again: a 429 (too many requests) or a 503 (unavailable) with a "Retry-After".
    bool asksToWait() const { return (status == 429 || status == 503) && retryAfter.has_value(); }
    // The media type alone, lower case: "application/json" of "application/json; charset=utf-8".
    QByteArray mediaType() const;

    // Any JSON value, scalars included; undefined for an empty body or one that is not JSON.
    static QJsonValue parseJson(const QByteArray& body);
    // A "Retry-After" value (seconds, or an HTTP date) as the wait from `nowMs`; none for anything else.
    static std::optional<std::chrono::milliseconds> parseRetryAfter(const QByteArray& value, qint64 nowMs);
    // An HTTP date ("Wed, 21 Oct 2015 07:28:00 GMT") as milliseconds since the epoch; none for anything else.
    static std::optional<qint64> parseHttpDate(const QByteArray& value);
};

} // namespace orvane
