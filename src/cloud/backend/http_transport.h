#pragma once

#include "cloud/backend/backend_config.h"
#include "cloud/backend/expected_answer.h"
#include "cloud/backend/http_response.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>

#include <chrono>
#include <functional>
#include <utility>

namespace orvane {

class Clock;

struct HttpRequest {
    QByteArray method = "GET";
    QString path;        // from the base address, segments already percent-encoded: "/rest/v1/tasks"
    QString query;       // percent-encoded, without "?"
    QByteArray body;
    QByteArray contentType;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QString bearer;      // the user's access token; empty sends the publishable key instead
    std::chrono::milliseconds timeout{30'000};
    ExpectedAnswer expected = ExpectedAnswer::Json; // what the endpoint answers with when it carries the request out
};

// Sends one request to the backend with its key and bearer and waits for the whole answer. Throws
// BackendTimeoutError when the time limit passes and BackendError (status 0) when no answer came; an HTTP
// error status is returned, not thrown, so that each caller can turn it into its own error. A success status is
// returned only with the answer its endpoint gives (the request's `expected`), its JSON in `data`; any other
// answer throws UnexpectedAnswerError, so that no caller takes a page that is not the backend's as data.
class HttpTransport final {
public:
    HttpTransport(BackendConfig config, const Clock& clock);

    const BackendConfig& config() const { return m_config; }
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // The same, but an HTTP error status throws BackendError::fromResponse.
    QCoro::Task<HttpResponse> sendChecked(HttpRequest request);

    // Called whenever a request runs out of its time limit.
    void setOnTimedOut(std::function<void()> callback) { m_onTimedOut = std::move(callback); }
    // Called with every answer of the backend: any error status, and a success that is what its endpoint answers.
    void setOnAnswered(std::function<void(const HttpResponse&)> callback) { m_onAnswered = std::move(callback); }
    // Requests are numbered in the order they are sent; this is the number of the next one.
    quint64 nextRequestNumber() const;
    int requestsUnderWay() const; // sent and not finished yet
    // Every request sent before the one numbered `number` and still waiting for its answer fails at once
    // (BackendTimeoutError, Cause::GivenUp); later ones, and those whose answer is coming, go on.
    void abandonRequestsSentBefore(quint64 number);

private:
    BackendConfig m_config;
    const Clock& m_clock;
    QNetworkAccessManager m_network;
    std::function<void()> m_onTimedOut;
    std::function<void(const HttpResponse&)> m_onAnswered;
};

} // namespace orvane
