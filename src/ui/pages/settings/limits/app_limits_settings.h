#pragma once

#include "core/records/app_limit_rule.h"
#include "store/bound_store.h"
#include "ui/state/async_provider.h"

#include <QList>

namespace orvane {

class AppContext;

// The daily-limit rules, and the one way the screens write them: each write is stored and asks the running limit
// enforcer to reload its rules at once. The rules reload when the change bus names "app_limits", after a write
// made here as after one made elsewhere or by a sync. An enforcer that fails to reload is logged and left to its
// own periodic reload; a store failure reaches the caller and nothing follows it.
class AppLimitsSettings final : public AsyncProvider<QList<AppLimitRule>> {
    Q_OBJECT
public:
    static AppLimitsSettings& of(AppContext& context); // the one state of the app context

    // Written through the store of the generation the rule was shown in: refused once that data was cleared.
    QCoro::Task<> saveRule(BoundStore store, AppLimitRule rule);
    QCoro::Task<> deleteRule(BoundStore store, QString appKey);
    // Switches a live rule on or off, keeping every other field; a key without a live rule changes nothing.
    QCoro::Task<> toggleRule(QString appKey, bool enabled);

protected:
    QCoro::Task<QList<AppLimitRule>> build() override;

private:
    explicit AppLimitsSettings(AppContext& context);
    void notifyEnforcer();

    AppContext& m_context;
};

} // namespace orvane
