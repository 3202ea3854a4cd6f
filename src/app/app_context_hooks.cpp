#include "app/app_context_hooks.h"

#include "ui/root/app_context.h"
#include "ui/state/provider_base.h"

#include <utility>

namespace orvane {

BackgroundStartupHooks backgroundHooksFor(AppContext& context)
{
    return BackgroundStartupHooks{
        [&context] {
            if (context.backendReadyHook)
                context.backendReadyHook();
        },
        [&context] {
            if (context.userProfile())
                context.userProfile()->invalidate();
        },
        [&context] { return std::exchange(context.userInitiatedSignOut, false); },
        [&context] {
            if (context.sessionExpiredHook)
                context.sessionExpiredHook();
        }};
}

} // namespace orvane
