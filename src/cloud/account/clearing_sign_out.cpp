#include "cloud/account/clearing_sign_out.h"

#include "cloud/backend/asked_session.h"
#include "cloud/backend/backend_client.h"
#include "core/app_log_service.h"
#include "core/error_text.h"
#include "store/local_data_clearing.h"

using namespace Qt::StringLiterals;

namespace orvane {

QCoro::Task<> ClearingSignOut::run() const
{
    AskedSession asked(client);
    co_await run(asked);
}

QCoro::Task<> ClearingSignOut::run(AskedSession& asked) const
{
    asked.ensureCurrent(u"clearing sign-out"_s);
    AccountHold& hold = client.accountHold();
    hold.hold();
    try {
        try {
            co_await clearLocalData(store);
        } catch (const std::exception& e) {
            AppLogService::add(u"Failed to clear data"_s, u"auth"_s, {{u"error"_s, errorText(e)}});
            throw;
        }
        AppLogService::logAuth(u"Local data cleared, defaults reinitialized"_s);
        if (closing)
            co_await closing();
    } catch (...) {
        if (asked.isSignedIn())
            hold.settle(asked.userId());
        throw;
    }
    if (!asked.isSignedIn())
        co_return; // ended meanwhile: the account signed in now is not this sign-out's
    if (markUserSignOut)
        markUserSignOut();
    co_await client.auth().signOut();
}

} // namespace orvane
