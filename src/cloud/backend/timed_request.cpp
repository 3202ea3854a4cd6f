#include "cloud/backend/timed_request.h"

#include "cloud/backend/backend_error.h"
#include "core/clock.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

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

} // namespace

void abandonOpenRequests(QNetworkAccessManager& network)
{
    for (QNetworkReply* reply : network.findChildren<QNetworkReply*>()) {
        if (reply->isFinished())
            continue;
        reply->setProperty(kAbandoned, true);
        // Queued for the same reason as the time limit's abort: the caller may be one of the waiting coroutines.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

QCoro::Task<HttpResponse> sendTimedRequest(QNetworkAccessManager& network, const Clock& clock, QNetworkRequest request,
                                         QByteArray method, QByteArray body, std::chrono::milliseconds timeout)
{
    ReplyGuard guard{network.sendCustomRequest(request, method, body)};
    QNetworkReply* reply = guard.reply;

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
    if (timedOut)
        throw BackendTimeoutError(u"Request timed out after %1 ms"_s.arg(qint64(timeout.count())));
    if (reply->property(kAbandoned).toBool())
        throw BackendError(0, u"Request given up: sent while the backend did not answer"_s);

    HttpResponse result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.status == 0)
        throw BackendError(0, reply->errorString());
    result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    result.retryAfter = HttpResponse::parseRetryAfter(reply->rawHeader("Retry-After"), clock.nowMs());
    co_return result;
}

} // namespace orvane
