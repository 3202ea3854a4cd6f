#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <utility>

namespace orvane::test {

// A moment as an HTTP date ("Wed, 21 Oct 2015 07:28:00 GMT"), as a "Retry-After" may name it.
inline QByteArray httpDate(qint64 msSinceEpoch)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msSinceEpoch, QTimeZone::utc());
    return QLocale::c().toString(at, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

// What a registered function or remote procedure answers: any status, and a JSON body (undefined: no body).
// A handler that only wants part of its work to succeed says so in its body; a refusal is a 4xx status.
struct HandlerReply {
    int status = 200;
    QJsonValue body;
};

// A function or RPC handler: the caller's user id (empty for an anonymous caller) and the decoded JSON body
// (undefined when the request had none).
using StandinHandler = std::function<HandlerReply(const QString& userId, const QJsonValue& body)>;

// One HTTP answer of the stand-in.
struct StandinReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers; // any further headers ("Retry-After")

    static StandinReply json(int status, const QJsonValue& value)
    {
        StandinReply reply;
        reply.status = status;
        if (value.isObject())
            reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        else if (value.isArray())
            reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        else if (!value.isUndefined())
            reply.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        return reply;
    }
    // Any answer, as a proxy or a captive portal may give one in the backend's place.
    static StandinReply raw(int status, const QByteArray& contentType, const QByteArray& body)
    {
        StandinReply reply;
        reply.status = status;
        reply.contentType = contentType;
        reply.body = body;
        return reply;
    }
    static StandinReply empty(int status)
    {
        StandinReply reply;
        reply.status = status;
        reply.contentType.clear();
        return reply;
    }
};

} // namespace orvane::test
