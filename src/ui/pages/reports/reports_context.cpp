#include "ui/pages/reports/reports_context.h"

#include "ui/context/app_context.h"

namespace orvane {

ReportsContext ReportsContext::from(AppContext& app)
{
    return {app.store(), app.clock(), app.changeBus(), [&app] { return app.backendClient(); }};
}

} // namespace orvane
