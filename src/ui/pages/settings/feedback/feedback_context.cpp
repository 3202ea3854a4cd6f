#include "ui/pages/settings/feedback/feedback_context.h"

#include "ui/context/app_context.h"

namespace orvane {

FeedbackContext FeedbackContext::from(AppContext& app)
{
    return {[&app] { return app.backendClient(); }, [&app] { return app.analytics(); }, app.initialDeviceId()};
}

} // namespace orvane
