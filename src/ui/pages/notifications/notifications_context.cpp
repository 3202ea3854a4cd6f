#include "ui/pages/notifications/notifications_context.h"

#include "ui/context/app_context.h"

namespace orvane {

NotificationsContext NotificationsContext::from(AppContext& app)
{
    return {app.store(), app.clock()};
}

} // namespace orvane
