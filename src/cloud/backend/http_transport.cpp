#include "cloud/backend/http_transport.h"

#include "cloud/backend/backend_error.h"
#include "cloud/backend/timed_request.h"

#include <QNetworkRequest>

#include <optional>

using namespace Qt::StringLiterals;

namespace orvane {

HttpTransport::HttpTransport(BackendConfig config, const Clock& clock) : m_config(std::move(config)), m_clock(clock)
{
    // Never follow a redirect: the bearer token must not travel to another address.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QCoro::Task<HttpResponse> HttpTransport::send(HttpRequest request)
{
    if (!m_config.isConfigured())
        throw BackendError(0, u"Backend not configured"_s);

    QUrl url = m_config.baseUrl;
    url.setPath(url.path(QUrl::FullyEncoded) + request.path, QUrl::StrictMode);
    if (!request.query.isEmpty())
        url.setQuery(request.query, QUrl::StrictMode);
    if (!url.isValid())
        throw BackendError(0, u"Invalid request address"_s);

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("apikey", m_config.key.toUtf8());
    const QString bearer = request.bearer.isEmpty() ? m_config.key : request.bearer;
    networkRequest.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    networkRequest.setRawHeader("Accept", "application/json");
    if (!request.contentType.isEmpty())
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    std::optional<BackendTimeoutError> timedOut;
    HttpResponse response;
    try {
        response = co_await sendTimedRequest(m_network, m_clock, networkRequest, request.method, request.body,
                                             request.timeout);
    } catch (const BackendTimeoutError& e) {
        if (e.cause() == BackendTimeoutError::Cause::GivenUp)
            throw; // given up because the backend is known not to answer: nothing new to notice
        timedOut = e;
    }
    if (timedOut) {
        if (m_onTimedOut)
            m_onTimedOut();
        throw *timedOut;
    }
    if (response.isSuccess())
        response.data = co_await checkedAnswer(response, request.expected);
    if (m_onAnswered)
        m_onAnswered(response);
    co_return response;
}

quint64 HttpTransport::nextRequestNumber() const
{
    return orvane::nextRequestNumber(m_network);
}

int HttpTransport::requestsUnderWay() const
{
    return orvane::requestsUnderWay(m_network);
}

void HttpTransport::abandonRequestsSentBefore(quint64 number)
{
    orvane::abandonRequestsSentBefore(m_network, number);
}

QCoro::Task<HttpResponse> HttpTransport::sendChecked(HttpRequest request)
{
    HttpResponse response = co_await send(std::move(request));
    if (!response.isSuccess())
        throw BackendError::fromResponse(response);
    co_return response;
}

} // namespace orvane
