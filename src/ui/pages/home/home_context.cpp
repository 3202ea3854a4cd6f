#include "ui/pages/home/home_context.h"

#include "ui/context/app_context.h"
#include "ui/state/recent_values.h"
#include "ui/pages/settings/categories/category_color_state.h"

namespace orvane {

HomeContext HomeContext::from(AppContext& app)
{
    return {app.store(),           app.clock(),           app.changeBus(),
            app.usageAggregator(), app.trackingPausedFromHome,
            app.regenerateActivityBlocks, app.categorizeApps, app.openReportsPage,
            {}, CategoryColorState::sourceOf(app), &app.recentValues()};
}

} // namespace orvane
