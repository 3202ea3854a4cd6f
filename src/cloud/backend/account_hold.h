#pragma once

#include "cloud/backend/access_token_source.h"
#include "core/row_intake.h"

#include <QObject>
#include <QString>

namespace orvane {

class BackendAuth;

// Keeps the local data and the accounts apart at the client. Local data belongs to one account; while another
// account signs in over it and the user has not answered whether it may go, nothing that could carry that data
// out or write to an account may leave, and no account's rows may come into it. Hosted functions, remote
// procedures, table writes, uploads and the downloads merged into the local store take their bearer here and are
// refused with AccountHeldError, before anything is sent, while the owner is unsettled or the session is another
// user's than the settled owner's (which also covers the moment between a new session and the question), or while
// there is no session at all: what a run read of the data before a sign-out must not leave without its account.
// Sign-in, sign-out and other reads are not held: the question and its ways out need them.
// Until it is first held or settled nothing is held.
//
// It also says whose rows from the network come in (see RowIntake): those of the session of now while nothing is
// held, nobody's otherwise. A change is told as intakeChanged, at once: a clearing sign-out that holds the account
// stops what brings rows in before it clears.
class AccountHold final : public QObject, public AccessTokenSource {
    Q_OBJECT
public:
    explicit AccountHold(BackendAuth& auth, QObject* parent = nullptr);

    // The local data's owner is open to question: every held call is refused until settle().
    void hold();
    // The local data belongs to `userId` (empty: to nobody signed in). Calls under that user's session go; another
    // user's session, or none, is held until the owner is settled again.
    void settle(const QString& userId);
    // Whether a held call made now would be refused.
    bool isHolding() const;

    // The rows of the session of now, for work that subscribes or asks now (refused when they may not come in).
    RowIntake::Stamp intakeStamp() const;

    // The session's bearer; throws AccountHeldError while isHolding().
    QCoro::Task<QString> accessToken() override;
    QString currentAccessToken() const override;

signals:
    // Rows of another session, or nobody's, come in from here on.
    void intakeChanged();

private:
    enum class State { Open, Held, Settled };

    void followIntake(); // after every change of the state or of the session

    BackendAuth& m_auth;
    State m_state = State::Open;
    QString m_owner; // while Settled
    RowIntake m_intake;
    quint64 m_admitted = 0; // the session whose rows come in, as last told
};

} // namespace orvane
