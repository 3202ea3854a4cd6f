#pragma once

#include "core/records/usage_type.h"
#include "store/bound_store.h"
#include "ui/state/async_provider.h"

#include <QList>

namespace orvane {

class AppContext;
class DatabaseWorker;

struct TrackingRulesData {
    QList<UsageType> usageTypes; // led by the synthetic "default" when the store has none
    bool syntheticDefault = false; // whether the first entry is that synthetic one
};

// The usage categories and the category of each application and website. It reloads when the bus names
// "app_usage_types" or "usage_types", whether a write made here, elsewhere or by a sync changed them (the
// category colours follow the same tables). Store failures reach the caller.
class TrackingRulesState final : public AsyncProvider<TrackingRulesData> {
    Q_OBJECT
public:
    static TrackingRulesState& of(AppContext& context); // the one state of the app context
    DatabaseWorker& store() const;

    // Each writes through the store of the dialog that asked for it (see bindToData): refused once the data that
    // dialog showed was cleared.
    // Gives the item of the slug ("app:key", "site:host") the type; with updateHistory its recorded events too.
    QCoro::Task<> setAssignment(BoundStore store, QString slug, QString typeId, bool updateHistory);
    // A new category under the id made from the trimmed label; refuses an empty label and one whose id a live
    // category has ("already exists"); a deleted one comes back.
    QCoro::Task<> addUsageType(BoundStore store, QString label, QString color,
                               std::optional<QString> description = {});
    // Changes the colour (and, when given, the description) of a category and keeps the rest of it. The
    // synthetic "default" becomes a stored category.
    QCoro::Task<> updateUsageType(BoundStore store, QString id, QString color,
                                  std::optional<QString> description = {});
    // Moves the category's events to target first when given, then deletes it (its events left fall back to
    // "default", its assignments go).
    QCoro::Task<> deleteUsageType(BoundStore store, QString id, std::optional<QString> target);

protected:
    QCoro::Task<TrackingRulesData> build() override;

private:
    explicit TrackingRulesState(AppContext& context);

    AppContext& m_context;
};

} // namespace orvane
