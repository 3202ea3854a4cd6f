#include "ui/pages/insights/insights_context.h"

#include "ui/components/standard_date_time_picker.h"
#include "ui/context/app_context.h"
#include "ui/pages/reports/reports_content.h"

namespace orvane {

InsightsContext InsightsContext::from(AppContext& app)
{
    return {app.store(), app.clock(), app.changeBus(), standardDateTimePicker(),
            [&app] { return new ReportsContent(ReportsContext::from(app)); }, CategoryColorState::sourceOf(app)};
}

} // namespace orvane
