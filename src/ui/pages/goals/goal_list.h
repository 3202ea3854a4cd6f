#pragma once

#include "core/records/goal.h"
#include "store/bound_store.h"
#include "ui/state/async_provider.h"

#include <QList>

#include <functional>

namespace orvane {

class DatabaseWorker;

// The user's live goals, active or not, by sort order and then newest first. Every operation writes through the
// store; the list (and the progress map) reload when the change bus names the goals table, so a write made here
// and one made elsewhere take the same path. A store failure reaches the caller.
//
//     auto goals = std::make_shared<GoalList>(store);
//     goals->listenToTables(bus, {u"goals"_s});
//     goals->invalidate();
class GoalList final : public AsyncProvider<QList<Goal>> {
    Q_OBJECT
public:
    explicit GoalList(DatabaseWorker& store, QObject* parent = nullptr);

    // Each writes as a job through the store of the dialog that asked for it (see bindToData), refused once the
    // data that dialog showed was cleared, and throws the store's refusal.
    QCoro::Task<QString> createGoal(BoundStore store, Goal goal); // the new id; any id on the goal is not used
    QCoro::Task<> updateGoal(BoundStore store, Goal goal);        // found by its id
    QCoro::Task<> deleteGoal(BoundStore store, QString id);       // its records stay
    // The whole list in its new order: each goal takes its index as sort_order, in one transaction, so two
    // quick reorders never leave a mixture of both.
    QCoro::Task<> reorderGoals(QList<Goal> goals);

protected:
    QCoro::Task<QList<Goal>> build() override;

private:
    DatabaseWorker& m_store;
};

} // namespace orvane
