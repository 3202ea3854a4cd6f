#pragma once

#include "cloud/backend/http_response.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>

#include <chrono>

class QNetworkAccessManager;

namespace orvane {

class Clock;

// Sends one request and waits for the whole answer, at most `timeout` on the given clock (then the request is
// aborted and BackendTimeoutError thrown). No answer at all throws BackendError with status 0; any HTTP
// status is returned, its body unchecked. An answer that has come is returned, also when the time limit or a
// give-up came just before it. The requests of one network are numbered in the order they are sent.
QCoro::Task<HttpResponse> sendTimedRequest(QNetworkAccessManager& network, const Clock& clock, QNetworkRequest request,
                                         QByteArray method, QByteArray body, std::chrono::milliseconds timeout);

// The number the next request sent through `network` gets.
quint64 nextRequestNumber(const QNetworkAccessManager& network);

// How many requests sent through `network` have not finished yet.
int requestsUnderWay(const QNetworkAccessManager& network);

// Gives up every request of `network` numbered below `number` whose answer has not begun to come: each throws
// BackendTimeoutError (Cause::GivenUp) at once. Later requests, and those being answered, go on.
void abandonRequestsSentBefore(QNetworkAccessManager& network, quint64 number);

} // namespace orvane
