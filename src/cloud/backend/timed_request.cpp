#include "cloud/backend/timed_request.h"

#include "cloud/backend/backend_error.h"
#include "core/clock.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// co_await does not delete a reply; this does, also when the awaiting coroutine throws.
struct ReplyGuard {
    QPointer<QNetworkReply> reply;
    ~ReplyGuard()
    {
        if (reply)
            reply->deleteLater();
    }
};

const char* const kAbandoned = "orvaneAbandoned";
const char* const kRequestNumber = "orvaneRequestNumber"; // on each reply: its place in the order of sending
const char* const kRequestsSent = "orvaneRequestsSent";   // on the network: how many it has sent

} // namespace

quint64 nextRequestNumber(const QNetworkAccessManager& network)
{
    return network.property(kRequestsSent).toULongLong();
}

int requestsUnderWay(const QNetworkAccessManager& network)
{
    const QList<QNetworkReply*> replies = network.findChildren<QNetworkReply*>();
    return int(std::count_if(replies.begin(), replies.end(),
                             [](const QNetworkReply* reply) { return !reply->isFinished(); }));
}

void abandonRequestsSentBefore(QNetworkAccessManager& network, quint64 number)
{
    for (QNetworkReply* reply : network.findChildren<QNetworkReply*>()) {
        // An answer that has begun to come is the caller's: the backend answers that request.
        if (reply->isFinished() || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            continue;
        if (reply->property(kRequestNumber).toULongLong() >= number)
            continue;
        reply->setProperty(kAbandoned, true);
        // Queued for the same reason as the time limit's abort: the caller may be one of the waiting coroutines.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

QCoro::Task<HttpResponse> sendTimedRequest(QNetworkAccessManager& network, const Clock& clock, QNetworkRequest request,
                                         QByteArray method, QByteArray body, std::chrono::milliseconds timeout)
{
    const quint64 number = nextRequestNumber(network);
    network.setProperty(kRequestsSent, number + 1);
    ReplyGuard guard{network.sendCustomRequest(request, method, body)};
    QNetworkReply* reply = guard.reply;
    reply->setProperty(kRequestNumber, number);

    bool timedOut = false;
    const std::unique_ptr<Timer> timer = clock.createTimer();
    timer->setSingleShot(true);
    // The abort is queued: aborting finishes the reply at once, which would resume this coroutine and end it,
    // timer and all, inside the timer's own callback.
    timer->setCallback([&timedOut, reply = guard.reply] {
        timedOut = true;
        if (reply)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    timer->start(timeout);

    co_await reply;
    timer->stop();
    if (!guard.reply)
        throw BackendError(0, u"Request cancelled"_s);
    // Only an abort that cut the request short loses its answer; one queued just before the answer came does not.
    const bool cutShort = reply->error() == QNetworkReply::OperationCanceledError;
    if (cutShort && reply->property(kAbandoned).toBool())
        throw BackendTimeoutError(u"Request given up: sent while the backend did not answer"_s,
                                  BackendTimeoutError::Cause::GivenUp);
    if (cutShort && timedOut)
        throw BackendTimeoutError(u"Request timed out after %1 ms"_s.arg(qint64(timeout.count())));

    HttpResponse result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.status == 0)
        throw BackendError(0, reply->errorString());
    result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    result.retryAfter = HttpResponse::parseRetryAfter(reply->rawHeader("Retry-After"), clock.nowMs());
    result.answeredAtMs = HttpResponse::parseHttpDate(reply->rawHeader("Date")).value_or(clock.nowMs());
    co_return result;
}

} // namespace orvane
