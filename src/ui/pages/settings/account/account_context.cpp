#include "ui/pages/settings/account/account_context.h"

#include "ui/context/app_context.h"

namespace orvane {

AccountContext AccountContext::from(AppContext& app)
{
    return {app.store(),
            app.clock(),
            [&app] { return app.backendClient(); },
            [&app] { return app.syncService(); },
            [&app] { return app.userProfile(); },
            [&app] { app.setUserInitiatedSignOut(true); }};
}

} // namespace orvane
