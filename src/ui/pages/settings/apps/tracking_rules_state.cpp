#include "ui/pages/settings/apps/tracking_rules_state.h"

#include "core/clock.h"
#include "store/database_worker.h"
#include "store/commands/usage_type_commands.h"
#include "store/queries/usage_types_query.h"
#include "ui/context/app_context.h"
#include "ui/pages/settings/apps/catalogue.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

TrackingRulesState::TrackingRulesState(AppContext& context) : AsyncProvider(&context), m_context(context)
{
    setObjectName(u"trackingRulesStateProvider"_s);
    listenToTables(context.changeBus(), {u"app_usage_types"_s, u"usage_types"_s});
}

TrackingRulesState& TrackingRulesState::of(AppContext& context)
{
    if (auto* existing = context.findChild<TrackingRulesState*>(u"trackingRulesStateProvider"_s, Qt::FindDirectChildrenOnly))
        return *existing;
    auto* state = new TrackingRulesState(context);
    state->invalidate();
    return *state;
}

QCoro::Task<TrackingRulesData> TrackingRulesState::build()
{
    const QDateTime now = m_context.clock().now(); // read before waiting: the provider may be gone after
    const QList<UsageType> stored = (co_await m_context.store().run(UsageTypesQuestion{})).types;
    QList<UsageType> shown = withDefaultType(stored, now);
    const bool synthetic = shown.size() != stored.size();
    co_return TrackingRulesData{std::move(shown), synthetic};
}

DatabaseWorker& TrackingRulesState::store() const
{
    return m_context.store();
}

QCoro::Task<> TrackingRulesState::setAssignment(BoundStore store, QString slug, QString typeId, bool updateHistory)
{
    const qsizetype colon = slug.indexOf(u':');
    QString kind = u"App"_s;
    QString key = slug;
    if (colon >= 0) {
        if (colon > 0)
            kind = slug.left(colon);
        key = slug.mid(colon + 1);
    }
    commands::AssignUsageType command{kind, key, typeId, updateHistory};
    co_await store.run(std::move(command));
}

QCoro::Task<> TrackingRulesState::addUsageType(BoundStore store, QString label, QString color,
                                               std::optional<QString> description)
{
    commands::AddUsageType command{label, color, description};
    co_await store.run(std::move(command));
}

QCoro::Task<> TrackingRulesState::updateUsageType(BoundStore store, QString id, QString color,
                                                  std::optional<QString> description)
{
    commands::UpdateUsageType command{id, color, description, m_context.clock().now()};
    co_await store.run(std::move(command));
}

QCoro::Task<> TrackingRulesState::deleteUsageType(BoundStore store, QString id, std::optional<QString> target)
{
    commands::DeleteUsageType command{id, target};
    co_await store.runSliced(std::move(command));
}

} // namespace orvane
