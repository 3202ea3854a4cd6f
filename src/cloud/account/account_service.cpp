#include "cloud/account/account_service.h"

#include "cloud/account/clearing_sign_out.h"
#include "cloud/backend/asked_session.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "core/app_log_service.h"
#include "store/database_worker.h"
#include "store/local_data_clearing.h"

namespace orvane {

using namespace Qt::StringLiterals;

AccountService::AccountService(BackendClient& client, DatabaseWorker& store, std::function<void()> markUserSignOut)
    : m_client(client), m_store(store), m_markUserSignOut(std::move(markUserSignOut))
{
}

QCoro::Task<> AccountService::deleteAccount()
{
    AskedSession asked(m_client);
    // A status outside 2xx already throws the backend's own error.
    const FunctionResponse response = co_await m_client.functions().invoke(u"delete-account"_s);
    if (response.status != 200) {
        const QString body = QString::fromUtf8(response.body).trimmed();
        throw BackendError(response.status, body.isEmpty() ? u"Account deletion failed"_s : body);
    }
    // The account is gone from here on: a failing local step is logged and the rest still runs, so that the
    // caller never offers to delete an account that no longer exists.
    try {
        const ClearingSignOut signOut{m_client, m_store, m_markUserSignOut, {}};
        co_await signOut.run(asked);
        co_return;
    } catch (const std::exception& e) {
        logFailure(u"Clearing local data after account deletion failed"_s, e);
    }
    // Answered once the deleted account's session had ended: the account signed in now, and its data, are not its.
    if (!asked.isSignedIn())
        co_return;
    // The session of the deleted account ends all the same, and the data goes once nobody is signed in.
    try {
        if (m_markUserSignOut)
            m_markUserSignOut();
        co_await m_client.auth().signOut();
    } catch (const std::exception& e) {
        logFailure(u"Sign-out after account deletion failed"_s, e);
    }
    try {
        co_await clearLocalData(m_store);
    } catch (const std::exception& e) {
        logFailure(u"Clearing local data after account deletion failed"_s, e);
    }
}

void AccountService::logFailure(const QString& message, const std::exception& error)
{
    AppLogService::add(message, u"account"_s, {{u"error"_s, QString::fromUtf8(error.what())}});
}

} // namespace orvane
