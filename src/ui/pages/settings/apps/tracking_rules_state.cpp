#include "ui/pages/settings/apps/tracking_rules_state.h"

#include "core/clock.h"
#include "store/database_worker.h"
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
    const QList<UsageType> stored = co_await m_context.store().call(&SqliteService::getAllUsageTypes);
    QList<UsageType> shown = settings::withDefaultType(stored, now);
    const bool synthetic = shown.size() != stored.size();
    co_return TrackingRulesData{std::move(shown), synthetic};
}

QCoro::Task<> TrackingRulesState::setAssignment(QString slug, QString typeId, bool updateHistory)
{
    const qsizetype colon = slug.indexOf(u':');
    QString kind = u"App"_s;
    QString key = slug;
    if (colon >= 0) {
        if (colon > 0)
            kind = slug.left(colon);
        key = slug.mid(colon + 1);
    }
    auto job = [kind, key, typeId, updateHistory](SqliteService& store) {
        store.open();
        store.setUsageTypeAssignment(kind, key, typeId);
        if (updateHistory)
            store.updateTypeByKey(kind, key, typeId);
    };
    co_await m_context.store().run(std::move(job));
}

QCoro::Task<> TrackingRulesState::addUsageType(QString label, QString color, std::optional<QString> description)
{
    const QString name = label.trimmed();
    if (name.isEmpty())
        throw std::invalid_argument("The name is empty");
    co_await m_context.store().call(&SqliteService::addUsageType, name, color, description);
}

QCoro::Task<> TrackingRulesState::updateUsageType(QString id, QString color, std::optional<QString> description)
{
    const QDateTime now = m_context.clock().now();
    // Read and write in one job, so that no other write of the category comes between.
    auto job = [id, color, description, now](SqliteService& store) {
        std::optional<UsageType> type;
        for (const UsageType& stored : store.getAllUsageTypes()) {
            if (stored.id == id)
                type = stored;
        }
        if (!type && id == u"default")
            type = settings::syntheticDefaultType(now);
        if (!type)
            throw std::runtime_error("Usage type \"" + id.toStdString() + "\" no longer exists");
        type->color = color;
        if (description)
            type->description = description;
        type->updatedAt = now;
        store.upsertUsageType(*type);
    };
    co_await m_context.store().run(std::move(job));
}

QCoro::Task<> TrackingRulesState::deleteUsageType(QString id, std::optional<QString> target)
{
    // The events move in slices, with the app's other jobs between them; the type goes only once they all have,
    // so that a deletion cut short is completed by the same deletion.
    auto job = [id, target](SqliteService& store, const SliceBreak& pause) {
        store.open();
        const bool merging = target && !target->isEmpty();
        store.migrateType(merging ? *target : u"default"_s, id, pause);
        if (merging)
            store.moveCategoryGoals(id, *target);
        store.deleteUsageType(id);
    };
    co_await m_context.store().runSliced(std::move(job));
}

} // namespace orvane
