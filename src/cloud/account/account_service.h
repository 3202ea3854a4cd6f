#pragma once

#include <QCoroTask>

#include <QString>

#include <exception>
#include <functional>

namespace orvane {

class BackendClient;
class DatabaseWorker;

// Deletes the signed-in user's account on the backend, then clears the local data and signs out.
class AccountService final {
public:
    // beforeSignOut marks the coming sign-out as the user's own.
    AccountService(BackendClient& client, DatabaseWorker& store, std::function<void()> beforeSignOut);

    // Throws when the backend did not delete the account; nothing local changes then. Once the backend has
    // deleted it, completes normally: a failure to clear the local data or to sign out is logged, not raised.
    QCoro::Task<> deleteAccount();

private:
    QCoro::Task<bool> clearLocalData();
    static void logFailure(const QString& message, const std::exception& error);

    BackendClient& m_client;
    DatabaseWorker& m_store;
    std::function<void()> m_beforeSignOut;
};

} // namespace orvane
