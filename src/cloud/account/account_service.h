#pragma once

#include <QCoroTask>

#include <QString>

#include <exception>
#include <functional>

namespace orvane {

class BackendClient;
class DatabaseWorker;

// Deletes the signed-in user's account on the backend, then signs out taking the local data with it (see
// ClearingSignOut).
class AccountService final {
public:
    // markUserSignOut marks the coming sign-out as the user's own.
    AccountService(BackendClient& client, DatabaseWorker& store, std::function<void()> markUserSignOut);

    // Throws when the backend did not delete the account; nothing local changes then. Once the backend has
    // deleted it, completes normally: a failure to clear the local data or to sign out is logged, not raised.
    QCoro::Task<> deleteAccount();

private:
    static void logFailure(const QString& message, const std::exception& error);

    BackendClient& m_client;
    DatabaseWorker& m_store;
    std::function<void()> m_markUserSignOut;
};

} // namespace orvane
