#include "ui/pages/settings/limits/app_limits_settings.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "store/database_worker.h"
#include "store/commands/app_limit_commands.h"
#include "store/queries/app_limits_query.h"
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
    co_return (co_await m_context.store().run(AppLimitsQuestion{})).rules;
}

void AppLimitsSettings::notifyEnforcer()
{
    try {
        m_context.appLimitEnforcer().refreshRules();
    } catch (const std::exception& e) {
        logWorkFailure(u"Limit enforcer could not reload its rules"_s, u"limits"_s, e);
    }
}

QCoro::Task<> AppLimitsSettings::saveRule(BoundStore store, AppLimitRule rule)
{
    QPointer self(this);
    commands::SaveAppLimit command{std::move(rule)};
    co_await store.run(std::move(command));
    if (self)
        notifyEnforcer();
}

QCoro::Task<> AppLimitsSettings::deleteRule(BoundStore store, QString appKey)
{
    QPointer self(this);
    commands::DeleteAppLimit command{appKey};
    co_await store.run(std::move(command));
    if (self)
        notifyEnforcer();
}

QCoro::Task<> AppLimitsSettings::toggleRule(QString appKey, bool enabled)
{
    QPointer self(this);
    commands::ToggleAppLimit toggle{appKey, enabled, m_context.clock().now()};
    const bool changed = co_await m_context.store().run(std::move(toggle));
    if (self && changed)
        notifyEnforcer();
}

} // namespace orvane
