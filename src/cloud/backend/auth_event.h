#pragma once

#include "cloud/backend/auth_session.h"

#include <QMetaType>

#include <optional>

namespace orvane {

// One change of the authentication state, with the session in force after it (none when signed out).
struct AuthEvent {
    enum class Kind { InitialSession, SignedIn, SignedOut, TokenRefreshed, UserUpdated };

    Kind kind = Kind::InitialSession;
    std::optional<AuthSession> session;

    QString userId() const { return session ? session->user.id : QString(); }
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::AuthEvent)
