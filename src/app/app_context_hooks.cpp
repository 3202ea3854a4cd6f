#include "app/app_context_hooks.h"

#include "ui/root/app_context.h"
#include "ui/state/provider_base.h"

namespace orvane {

BackgroundStartupHooks backgroundHooksFor(AppContext& context)
{
    return BackgroundStartupHooks{
        [&context] { context.announceBackendReady(); },
        [&context] {
            if (context.userProfile())
                context.userProfile()->invalidate();
        },
        [&context] {
            const bool initiated = context.userInitiatedSignOut();
            context.setUserInitiatedSignOut(false);
            return initiated;
        },
        [&context] { context.announceSessionExpired(); }};
}

} // namespace orvane
