#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

class AskedSession;
class BackendClient;
class Clock;
class DatabaseWorker;

// Carries out a wipe or logout that the user asked for from another device: the newest pending action for
// this device is done (the local data is cleared, see ClearingSignOut), then closed on the backend together with
// the older pending ones, then the user is signed out. Actions whose clearing or closing fails stay pending and are
// tried again by the next check.
// A check belongs to the session it was started in (see AskedSession), however it was started (start-up, the tick,
// a push message, the backend's return from a hang): an answer that comes once that session has ended acts on
// nothing, and the action stays pending for that user's next session.
class SecurityCheckService final {
public:
    // markUserSignOut marks the coming sign-out as the user's own, not an expiry.
    SecurityCheckService(BackendClient& client, DatabaseWorker& store, const Clock& clock, QString deviceId,
                         std::function<void()> markUserSignOut);

    // Never fails.
    QCoro::Task<> checkAndExecute();

private:
    // Closes the action with the older pending ones it supersedes; throws when the backend did not mark it executed.
    QCoro::Task<> closeAction(AskedSession& asked, QString id, QStringList supersededIds);

    BackendClient& m_client;
    DatabaseWorker& m_store;
    const Clock& m_clock;
    QString m_deviceId;
    std::function<void()> m_markUserSignOut;
};

} // namespace orvane
