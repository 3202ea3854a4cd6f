#include "cloud/backend/bearer_gate.h"

#include "cloud/backend/access_token_source.h"
#include "cloud/backend/backend_auth.h"
#include "cloud/backend/backend_error.h"
#include "cloud/backend/http_transport.h"
#include "core/app_log_service.h"

using namespace Qt::StringLiterals;

namespace orvane {

BearerGate::BearerGate(HttpTransport& http, const BackendAuth& auth, const DataGeneration& localData)
    : m_http(http), m_auth(auth), m_localData(localData)
{
}

CallStamp BearerGate::stamp(std::optional<DataGeneration::Stamp> work) const
{
    return CallStamp{work ? std::move(*work) : m_localData.stamp(), m_auth.sessionSerial()};
}

void BearerGate::refuseIfEnded(const CallStamp& call, const QString& what) const
{
    call.data.ensureCurrent(what);
    if (call.session != m_auth.sessionSerial()) {
        AppLogService::logSystem(u"Refused a call made for another session"_s, {{u"work"_s, what}});
        throw SessionEndedError();
    }
}

QCoro::Task<HttpResponse> BearerGate::send(AccessTokenSource& tokens, CallStamp call, HttpRequest request,
                                           Bearer bearer)
{
    request.bearer = co_await tokens.accessToken();
    // From here to the request leaving nothing waits: what is checked now is what goes out.
    const QString what = QString::fromLatin1(request.method) + u' ' + request.path;
    refuseIfEnded(call, what);
    if (bearer == Bearer::SessionOnly && request.bearer.isEmpty())
        throw AuthError(u"User not logged in"_s);
    try {
        co_return co_await m_http.sendChecked(std::move(request));
    } catch (const std::exception&) {
        // A call whose data was cleared or whose session ended while it waited would be refused now: its time
        // limit or error is of no work any more.
        refuseIfEnded(call, what);
        throw;
    }
}

} // namespace orvane
