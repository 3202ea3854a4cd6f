#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace orvane {

class BackendClient;
class Clock;
class DatabaseWorker;

// Carries out a wipe or logout that the user asked for from another device: the newest pending action for
// this device is done, then closed on the backend, then the user is signed out. A wipe whose clearing fails
// stays pending and is tried again by the next check.
class SecurityCheckService final {
public:
    // beforeSignOut marks the coming sign-out as the user's own, so the listener clears like after a sign-out.
    SecurityCheckService(BackendClient& client, DatabaseWorker& store, const Clock& clock, QString deviceId,
                         std::function<void()> beforeSignOut);

    // Never fails.
    QCoro::Task<> checkAndExecute();

private:
    BackendClient& m_client;
    DatabaseWorker& m_store;
    const Clock& m_clock;
    QString m_deviceId;
    std::function<void()> m_beforeSignOut;
};

} // namespace orvane
