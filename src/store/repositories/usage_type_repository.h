#pragma once

#include "core/records/usage_type.h"
#include "core/records/usage_type_assignment.h"
#include "store/repositories/store_repository.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvane {

// Usage types and the category assignments of apps and sites; every write keeps the store's type cache in step
// once it is committed.
class UsageTypeRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    QList<UsageType> getAll();
    void upsert(const UsageType& type); // replaces the whole row; brings a deleted type back
    // Adds a type whose id is the label in lower case with blanks as "_"; throws when a live type has that id
    // (a deleted one comes back).
    void add(const QString& label, const QString& color, const std::optional<QString>& description = {});
    // Soft-deletes the type and its assignments; its events, and the goals that measured it, fall back to
    // "default". The events move in slices with pause called between two (as in migrateType, but is_synced stays
    // as it is); the rest is one short transaction after the last slice.
    void deleteType(const QString& id, const std::function<void()>& pause = {});
    QHash<QString, QString> getAppCategoryMappings(); // from the table: "category:key" -> type id
    void setAssignment(const QString& category, const QString& key, const QString& typeId);
    void setAssignments(const QList<UsageTypeAssignment>& assignments); // one transaction
    // Stores the assignment and re-types every recorded event of that category and key, in one transaction.
    void assignTypeToKey(const QString& category, const QString& key, const QString& typeId);
};

} // namespace orvane
