#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace orvane {

class BackendClient;
class Clock;
class DatabaseWorker;

// Carries out a wipe or logout that the user asked for from another device: the newest pending action for
// this device is done (the local data is cleared, see ClearingSignOut), then closed on the backend, then the
// user is signed out. An action whose clearing or closing fails stays pending and is tried again by the next check.
class SecurityCheckService final {
public:
    // markUserSignOut marks the coming sign-out as the user's own, not an expiry.
    SecurityCheckService(BackendClient& client, DatabaseWorker& store, const Clock& clock, QString deviceId,
                         std::function<void()> markUserSignOut);

    // Never fails.
    QCoro::Task<> checkAndExecute();

private:
    QCoro::Task<> closeAction(QString id); // throws when the backend did not mark it executed

    BackendClient& m_client;
    DatabaseWorker& m_store;
    const Clock& m_clock;
    QString m_deviceId;
    std::function<void()> m_markUserSignOut;
};

} // namespace orvane
