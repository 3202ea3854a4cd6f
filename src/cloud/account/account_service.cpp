#include "cloud/account/account_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "store/sqlite_service.h"

namespace orvane {

using namespace Qt::StringLiterals;

AccountService::AccountService(BackendClient& client, SqliteService& store, std::function<void()> beforeSignOut)
    : m_client(client), m_store(store), m_beforeSignOut(std::move(beforeSignOut))
{
}

QCoro::Task<> AccountService::deleteAccount()
{
    // A status outside 2xx already throws the backend's own error.
    const FunctionResponse response = co_await m_client.functions().invoke(u"delete-account"_s);
    if (response.status != 200) {
        const QString body = QString::fromUtf8(response.body).trimmed();
        throw BackendError(response.status, body.isEmpty() ? u"Account deletion failed"_s : body);
    }
    m_store.clearAllData();
    if (m_beforeSignOut)
        m_beforeSignOut();
    co_await m_client.auth().signOut();
}

} // namespace orvane
