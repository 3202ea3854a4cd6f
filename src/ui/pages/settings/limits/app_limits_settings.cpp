#include "ui/pages/settings/limits/app_limits_settings.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/database_worker.h"
#include "tracking/app_limit_enforcer.h"
#include "ui/context/app_context.h"

using namespace Qt::StringLiterals;

namespace orvane {

AppLimitsSettings::AppLimitsSettings(AppContext& context) : AsyncProvider(&context), m_context(context)
{
    setObjectName(u"appLimitsSettingsProvider"_s);
    listenToTables(context.changeBus(), {u"app_limits"_s});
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
    co_return co_await m_context.store().call(&SqliteService::getAppLimits);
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
    QPointer self(this);
    co_await m_context.store().call(&SqliteService::upsertAppLimit, std::move(rule));
    if (self)
        notifyEnforcer();
}

QCoro::Task<> AppLimitsSettings::deleteRule(QString appKey)
{
    QPointer self(this);
    co_await m_context.store().call(&SqliteService::deleteAppLimit, appKey);
    if (self)
        notifyEnforcer();
}

QCoro::Task<> AppLimitsSettings::toggleRule(QString appKey, bool enabled)
{
    QPointer self(this);
    const QDateTime now = m_context.clock().now();
    // Read and write in one job, so that no other write of the rule comes between.
    auto job = [appKey, enabled, now](SqliteService& store) {
        std::optional<AppLimitRule> rule = store.getAppLimitByKey(appKey);
        if (!rule)
            return false;
        rule->isEnabled = enabled;
        rule->updatedAt = now;
        store.upsertAppLimit(*rule);
        return true;
    };
    const bool changed = co_await m_context.store().run(std::move(job));
    if (self && changed)
        notifyEnforcer();
}

} // namespace orvane
