#include "store/commands/usage_type_commands.h"

#include "store/queries/usage_types_query.h"
#include "store/sqlite_service.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane::commands {

void AssignUsageType::operator()(SqliteService& store) const
{
    store.open();
    store.usageTypes().setAssignment(kind, key, typeId);
    if (updateHistory)
        store.usageEvents().updateTypeByKey(kind, key, typeId);
}

void AddUsageType::operator()(SqliteService& store) const
{
    const QString name = label.trimmed();
    if (name.isEmpty())
        throw std::invalid_argument("The name is empty");
    store.usageTypes().add(name, color, description);
}

void UpdateUsageType::operator()(SqliteService& store) const
{
    std::optional<UsageType> type;
    for (const UsageType& stored : store.usageTypes().getAll()) {
        if (stored.id == id)
            type = stored;
    }
    if (!type && id == u"default")
        type = syntheticDefaultType(now);
    if (!type)
        throw std::runtime_error("Usage type \"" + id.toStdString() + "\" no longer exists");
    type->color = color;
    if (description)
        type->description = description;
    type->updatedAt = now;
    store.usageTypes().upsert(*type);
}

void DeleteUsageType::operator()(SqliteService& store, const SliceBreak& pause) const
{
    store.open();
    if (target && !target->isEmpty()) {
        store.usageEvents().migrateType(*target, id, pause);
        store.goals().moveCategoryGoals(id, *target);
    }
    store.usageTypes().deleteType(id, pause);
}

void RetypeEvent::operator()(SqliteService& store) const
{
    store.usageEvents().updateEventCategory(eventId, typeId);
    if (app)
        store.usageTypes().assignTypeToKey(app->first, app->second, typeId);
}

} // namespace orvane::commands
