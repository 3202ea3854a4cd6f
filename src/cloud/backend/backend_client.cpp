#include "cloud/backend/backend_client.h"

namespace orvane {

BackendClient::BackendClient(BackendConfig config, SecretStore& secrets, const Clock& clock,
                             const DataGeneration& localData, QObject* parent)
    : QObject(parent), m_clock(clock), m_http(config, clock), m_auth(m_http, secrets, clock),
      m_gate(m_http, m_auth, localData), m_accountHold(m_auth), m_rest(m_gate, m_auth, m_accountHold),
      m_signInRest(m_gate, m_auth, m_auth), m_functions(m_gate, m_accountHold), m_storage(m_http, m_gate, m_accountHold),
      m_realtime(config, m_auth, clock)
{
    m_http.setOnTimedOut([this] { emit requestTimedOut(); });
    m_http.setOnAnswered([this](const HttpResponse& response) {
        if (!response.asksToWait())
            emit answeredWithoutAskingToWait();
    });
    connect(&m_auth, &BackendAuth::authStateChanged, this, [this](const AuthEvent& event) {
        // Channels joined for the local data's owner take another account's token only once it owns the data.
        const bool newToken = event.kind == AuthEvent::Kind::TokenRefreshed || event.kind == AuthEvent::Kind::SignedIn;
        if (newToken && !m_accountHold.isHolding())
            m_realtime.updateAccessToken();
    });
}

BackendClient::~BackendClient() = default;

QCoro::Task<> BackendClient::initialize()
{
    co_await m_auth.restoreSession();
}

} // namespace orvane
