#pragma once

#include <QString>

namespace orvane {

class AppLimitEnforcer;
class UsageAggregator;
class UsagePersistor;

// Renders the limits, app management and category screens and their section cards with sample data in the
// active language and theme into folder, names ending in tag.
// The tracking services are the tool's stand-ins; the screens get a store of their own.
bool renderSettingsScreens(const QString& folder, const QString& tag, UsageAggregator& aggregator,
                           UsagePersistor& persistor, AppLimitEnforcer& enforcer);

} // namespace orvane
