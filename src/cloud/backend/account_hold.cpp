#include "cloud/backend/account_hold.h"

#include "cloud/backend/backend_auth.h"
#include "cloud/backend/backend_error.h"

namespace orvane {

AccountHold::AccountHold(BackendAuth& auth, QObject* parent) : QObject(parent), m_auth(auth)
{
    connect(&m_auth, &BackendAuth::sessionChanged, this, &AccountHold::followIntake);
    followIntake();
}

void AccountHold::hold()
{
    m_state = State::Held;
    m_owner.clear();
    followIntake();
}

void AccountHold::settle(const QString& userId)
{
    m_state = State::Settled;
    m_owner = userId;
    followIntake();
}

bool AccountHold::isHolding() const
{
    switch (m_state) {
    case State::Open:
        return false;
    case State::Held:
        return true;
    case State::Settled:
        break;
    }
    const QString user = m_auth.currentUserId();
    return user.isEmpty() || user != m_owner;
}

RowIntake::Stamp AccountHold::intakeStamp() const
{
    return m_intake.stamp(m_auth.sessionSerial(), m_auth.currentUserId());
}

void AccountHold::followIntake()
{
    const bool open = !isHolding() && !m_auth.currentUserId().isEmpty();
    const quint64 admitted = open ? m_auth.sessionSerial() : 0;
    if (admitted == m_admitted)
        return;
    m_admitted = admitted;
    m_intake.admit(admitted);
    emit intakeChanged();
}

QCoro::Task<QString> AccountHold::accessToken()
{
    // Checked after the token is in hand: a refresh or a sign-in may have changed the session meanwhile, and
    // the request leaves right after this returns.
    QString token = co_await m_auth.accessToken();
    if (isHolding())
        throw AccountHeldError();
    co_return token;
}

QString AccountHold::currentAccessToken() const
{
    return m_auth.currentAccessToken();
}

} // namespace orvane
