#include "ui/pages/settings/limits/app_limits_settings.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/sqlite_service.h"
#include "tracking/app_limit_enforcer.h"
#include "ui/root/app_context.h"

using namespace Qt::StringLiterals;

namespace orvane {

AppLimitsSettings::AppLimitsSettings(AppContext& context) : AsyncProvider(&context), m_context(context)
{
    setObjectName(u"appLimitsSettingsProvider"_s);
}

AppLimitsSettings& AppLimitsSettings::of(AppContext& context)
{
    if (auto* existing = context.findChild<AppLimitsSettings*>(u"appLimitsSettingsProvider"_s, Qt::FindDirectChildrenOnly))
        return *existing;
    auto* state = new AppLimitsSettings(context);
    state->invalidate();
    return *state;
}

QCoro::Task<QList<AppLimitRule>> AppLimitsSettings::build()
{
    co_return m_context.sqliteService().getAppLimits();
}

void AppLimitsSettings::notifyEnforcer()
{
    try {
        m_context.appLimitEnforcer().refreshRules();
    } catch (const std::exception& e) {
        AppLogService::add(u"Limit enforcer could not reload its rules"_s, u"limits"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

QCoro::Task<> AppLimitsSettings::saveRule(AppLimitRule rule)
{
    m_context.sqliteService().upsertAppLimit(std::move(rule));
    invalidate();
    notifyEnforcer();
    co_return;
}

QCoro::Task<> AppLimitsSettings::deleteRule(QString appKey)
{
    m_context.sqliteService().deleteAppLimit(appKey);
    invalidate();
    notifyEnforcer();
    co_return;
}

QCoro::Task<> AppLimitsSettings::toggleRule(QString appKey, bool enabled)
{
    SqliteService& store = m_context.sqliteService();
    std::optional<AppLimitRule> rule = store.getAppLimitByKey(appKey);
    if (!rule)
        co_return;
    rule->isEnabled = enabled;
    rule->updatedAt = m_context.clock().now();
    store.upsertAppLimit(*rule);
    invalidate();
    notifyEnforcer();
}

} // namespace orvane
