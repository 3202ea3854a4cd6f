#pragma once

#include "cloud/backend/access_token_source.h"
#include "cloud/backend/bearer_gate.h"
#include "cloud/backend/rest_client.h"

#include <QString>

namespace orvane {

class BackendAuth;
class BackendClient;

// The session in which work that acts on the account was asked (a security check that may wipe this device or sign
// it out, an account's deletion, the clearing sign-out that carries them out), with the local data's generation of
// that moment. What the work does belongs to that session, never to the one signed in when an answer comes: it acts
// only while ensureCurrent() lets it, and its calls take this session's token and no other's, refused
// (SessionEndedError) once the user signed out or another account signed in. An answer that comes later acts on
// nothing, and what it would have done waits for that user's next session.
//
//     AskedSession asked(client);                             // as the work is asked
//     const QJsonArray rows = co_await asked.rest().select(...);
//     asked.ensureCurrent(u"security check"_s);               // throws once the session or its data has ended
class AskedSession final : private AccessTokenSource {
public:
    explicit AskedSession(BackendClient& client);
    AskedSession(const AskedSession&) = delete;
    AskedSession& operator=(const AskedSession&) = delete;

    // The session's user; empty when nobody was signed in.
    const QString& userId() const { return m_userId; }
    // The session is still the one signed in (the local data may have been cleared since).
    bool isSignedIn() const;
    // Refuses what `what` would do once the session has ended or the local data of its moment has been cleared:
    // logged, and thrown as SessionEndedError or PastGenerationError.
    void ensureCurrent(const QString& what) const;

    // The tables as this session, for the account's own rows that carry nothing of the local data (a remote action
    // closed while the sign-out it asked for holds the account's other calls): its writes are not held.
    RestClient& rest() { return m_rest; }

private:
    QCoro::Task<QString> accessToken() override;
    QString currentAccessToken() const override;

    BackendAuth& m_auth;
    const BearerGate& m_gate;
    CallStamp m_asked;
    QString m_userId;
    RestClient m_rest;
};

} // namespace orvane
