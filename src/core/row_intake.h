#pragma once

#include "core/data_generation.h"

#include <QString>

#include <atomic>
#include <memory>

namespace orvane {

// Whose rows from the network the local data takes in: those of the session signed in now, while the account is not
// held (see AccountHold), and nobody's otherwise. What brings such rows (a realtime channel, a sync round's download)
// takes a stamp of its session where it subscribes or asks, and their merge on the database worker is refused once
// that session has ended or while the account is held, however late they come.
//
//     const RowIntake::Stamp rows = hold.intakeStamp();   // as the channel joins, as the round asks
//     ...
//     rows.ensureOpen(u"realtime change"_s);                // throws RowsRefusedError
//
// Opened and closed on the interface thread, read from any.
class RowIntake final {
    struct State {
        std::atomic<quint64> admitted{0}; // the session whose rows come in; 0: nobody's
    };

public:
    class Stamp final {
    public:
        bool isOpen() const { return m_session != 0 && m_state->admitted.load() == m_session; }
        // Refuses rows that may no longer come in: logs what was refused and throws RowsRefusedError.
        void ensureOpen(const QString& what) const;
        // The user signed in under the session: every row the work brings in must be this user's.
        const QString& owner() const { return m_owner; }

    private:
        friend class RowIntake;
        Stamp(std::shared_ptr<const State> state, quint64 session, QString owner)
            : m_state(std::move(state)), m_session(session), m_owner(std::move(owner))
        {
        }
        std::shared_ptr<const State> m_state;
        quint64 m_session;
        QString m_owner;
    };

    RowIntake() : m_state(std::make_shared<State>()) {}
    RowIntake(const RowIntake&) = delete;
    RowIntake& operator=(const RowIntake&) = delete;

    // The rows of `session` (a number no other session has, never 0 for a signed-in one), signed in as `owner`.
    Stamp stamp(quint64 session, QString owner) const { return Stamp(m_state, session, std::move(owner)); }
    // From here on only rows of `session` come in; 0: nobody's.
    void admit(quint64 session) { m_state->admitted.store(session); }

private:
    std::shared_ptr<State> m_state;
};

// Rows of a session that has ended, or of an account that is held (see RowIntake): a refusal like work of cleared
// data, never a failure.
class RowsRefusedError final : public PastGenerationError {
public:
    RowsRefusedError() : PastGenerationError("rows of a session that has ended or of an account that is held") {}
};

} // namespace orvane
