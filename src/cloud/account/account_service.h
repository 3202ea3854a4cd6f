#pragma once

#include <QCoroTask>

#include <functional>

namespace orvane {

class BackendClient;
class SqliteService;

// Deletes the signed-in user's account on the backend, then clears the local data and signs out.
class AccountService final {
public:
    // beforeSignOut marks the coming sign-out as the user's own.
    AccountService(BackendClient& client, SqliteService& store, std::function<void()> beforeSignOut);

    // Throws when the backend did not delete the account; nothing local changes then.
    QCoro::Task<> deleteAccount();

private:
    BackendClient& m_client;
    SqliteService& m_store;
    std::function<void()> m_beforeSignOut;
};

} // namespace orvane
