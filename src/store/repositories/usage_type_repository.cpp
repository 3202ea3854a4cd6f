#include "store/repositories/usage_type_repository.h"

#include "core/clock.h"
#include "store/event_retyping.h"
#include "store/sql.h"
#include "store/savepoint.h"
#include "store/store_daos.h"
#include "store/usage_type_cache.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

QList<UsageType> UsageTypeRepository::getAll()
{
    return daos().usageTypes.getAllTypes();
}

void UsageTypeRepository::upsert(const UsageType& type)
{
    daos().usageTypes.upsertType(type);
    cache().addType(type.id);
}

void UsageTypeRepository::add(const QString& label, const QString& color,
                              const std::optional<QString>& description)
{
    StoreDaos& d = daos();
    const QString id = UsageType::idForLabel(label);
    // Replacing a live type would silently drop its description and creation time; a deleted one may return.
    if (d.usageTypes.isLive(id))
        throw std::invalid_argument("Usage type \"" + id.toStdString() + "\" already exists");
    UsageType type;
    type.id = id;
    type.label = label;
    type.color = color;
    type.description = description;
    type.createdAt = clock().now();
    type.updatedAt = type.createdAt;
    d.usageTypes.upsertType(type);
    cache().addType(id);
}

void UsageTypeRepository::deleteType(const QString& id, const std::function<void()>& pause)
{
    StoreDaos& d = daos();
    // The events go first, in slices; the last of them moves with no job in between, right before the rest.
    EventRetyping(d.database, d.usageEvents, u"default"_s, id, false).run(pause);
    Savepoint deletion(d.database, "delete_usage_type");
    d.usageTypes.deleteType(id);
    d.usageTypeAssignments.deleteAssignmentsByType(id);
    d.goals.moveCategoryGoals(id, u"default"_s);
    d.sync.addSyncDeletion(u"usage_types"_s, id);
    deletion.release();
    cache().removeType(id);
}

QHash<QString, QString> UsageTypeRepository::getAppCategoryMappings()
{
    return daos().usageTypeAssignments.getAllAssignments();
}

void UsageTypeRepository::setAssignment(const QString& category, const QString& key, const QString& typeId)
{
    daos().usageTypeAssignments.setAssignment(category, key, typeId, deviceId());
    cache().setAssignment(UsageTypeCache::assignmentKey(category, key), typeId);
}

void UsageTypeRepository::setAssignments(const QList<UsageTypeAssignment>& assignments)
{
    SQLite::Database& db = daos().database;
    const qint64 now = clock().nowMs();
    {
        Savepoint batch(db, "set_assignments");
        SQLite::Statement insert(db, "INSERT OR REPLACE INTO app_usage_types (id, category, key, type_id, device_id, "
                                     "created_at, local_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const auto& assignment : assignments) {
            sql::bindValues(insert, {sql::newUuid(), assignment.category, assignment.key, assignment.typeId,
                                     deviceId().value_or(QString()), now, now});
            insert.exec();
            insert.reset();
        }
        batch.release();
    }
    // Only after the commit, so that a failed batch leaves the cache matching the table.
    for (const auto& assignment : assignments)
        cache().setAssignment(UsageTypeCache::assignmentKey(assignment.category, assignment.key), assignment.typeId);
}

void UsageTypeRepository::assignTypeToKey(const QString& category, const QString& key, const QString& typeId)
{
    StoreDaos& d = daos();
    {
        Savepoint both(d.database, "assign_type_to_key");
        d.usageTypeAssignments.setAssignment(category, key, typeId, deviceId());
        d.usageEvents.updateTypeByKey(category, key, typeId);
        both.release();
    }
    // Only after the commit, so that a failed write leaves the cache matching the table.
    cache().setAssignment(UsageTypeCache::assignmentKey(category, key), typeId);
}

} // namespace orvane
