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
// status is returned, its body unchecked.
QCoro::Task<HttpResponse> sendTimedRequest(QNetworkAccessManager& network, const Clock& clock, QNetworkRequest request,
                                         QByteArray method, QByteArray body, std::chrono::milliseconds timeout);

// Gives up every request of `network` still waiting for its answer: each throws BackendError (status 0) at once.
void abandonOpenRequests(QNetworkAccessManager& network);

} // namespace orvane
