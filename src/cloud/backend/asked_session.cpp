#include "cloud/backend/asked_session.h"

#include "cloud/backend/backend_client.h"
#include "core/app_log_service.h"

using namespace Qt::StringLiterals;

namespace orvane {

AskedSession::AskedSession(BackendClient& client)
    : m_auth(client.auth()),
      m_gate(client.gate()),
      m_asked(client.gate().stamp(std::nullopt)),
      m_userId(client.currentUserId()),
      m_rest(client.gate(), *this, *this)
{
}

bool AskedSession::isSignedIn() const
{
    return m_auth.sessionSerial() == m_asked.session;
}

void AskedSession::ensureCurrent(const QString& what) const
{
    m_gate.refuseIfEnded(m_asked, what);
}

QCoro::Task<QString> AskedSession::accessToken()
{
    QString token = co_await m_auth.accessToken();
    // A call made once another session is in would otherwise take that session's token.
    if (!isSignedIn()) {
        AppLogService::logSystem(u"Refused a call made for another session"_s, {{u"work"_s, u"asked session"_s}});
        throw SessionEndedError();
    }
    co_return token;
}

QString AskedSession::currentAccessToken() const
{
    return isSignedIn() ? m_auth.currentAccessToken() : QString();
}

} // namespace orvane
