#include "ui/pages/insights/insights_context.h"

#include "ui/kit/date_time_picker.h"
#include "ui/pages/reports/reports_content.h"
#include "ui/root/app_context.h"

namespace orvane {

InsightsContext InsightsContext::from(AppContext& app)
{
    return {app.store(), app.clock(), app.changeBus(), DateTimePicker::standard(),
            [&app] { return new ReportsContent(ReportsContext::from(app)); }, CategoryColorState::sourceOf(app)};
}

} // namespace orvane
