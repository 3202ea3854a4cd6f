#include "app/app_context_hooks.h"

#include "ui/context/app_context.h"
#include "ui/state/provider_base.h"

namespace orvane {

namespace {

QCoro::Task<bool> askAccountSwitch(AppContext* context)
{
    if (!context->confirmAccountSwitch)
        co_return false; // no window to ask in: the data stays
    co_return co_await context->confirmAccountSwitch();
}

} // namespace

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
        [&context] { context.announceSessionExpired(); },
        [context = &context] { return askAccountSwitch(context); }};
}

} // namespace orvane
