#pragma once

#include <QString>

#include <functional>

namespace orvane {

class AnalyticsService;
class AppContext;
class BackendClient;

// What the feedback section needs from the running application: services start-up sets later are read when
// used, and answer null until they exist.
struct FeedbackContext {
    std::function<BackendClient*()> backend;
    std::function<AnalyticsService*()> analytics;
    QString deviceId;

    static FeedbackContext from(AppContext& app);
};

} // namespace orvane
