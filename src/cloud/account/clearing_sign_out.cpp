#include "cloud/account/clearing_sign_out.h"

#include "cloud/backend/backend_client.h"
#include "core/app_log_service.h"
#include "core/data_generation.h"
#include "core/error_text.h"
#include "store/commands/device_commands.h"
#include "store/database_worker.h"

using namespace Qt::StringLiterals;

namespace orvane {

QCoro::Task<> ClearingSignOut::run() const
{
    AccountHold& hold = client.accountHold();
    hold.hold();
    try {
        try {
            commands::ClearAllData clearing;
            co_await store.run(std::move(clearing));
        } catch (const PastGenerationError&) {
            // Another clear ran first: the data this one was asked for has gone already.
        } catch (const std::exception& e) {
            AppLogService::add(u"Failed to clear data"_s, u"auth"_s, {{u"error"_s, errorText(e)}});
            throw;
        }
        AppLogService::logAuth(u"Local data cleared, defaults reinitialized"_s);
        if (closing)
            co_await closing();
    } catch (...) {
        hold.settle(client.currentUserId());
        throw;
    }
    if (markUserSignOut)
        markUserSignOut();
    co_await client.auth().signOut();
}

} // namespace orvane
