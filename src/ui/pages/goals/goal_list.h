#pragma once

#include "core/records/goal.h"
#include "ui/state/async_provider.h"

#include <QList>

namespace orvane {

class SqliteService;

// The user's live goals, active or not, by sort order and then newest first. Every operation writes through the
// store, reloads the list and announces `goalsWritten` (the progress map reloads on it, so that it never shows
// the evaluation of a definition that is gone). A store failure reaches the caller and reloads nothing.
//
//     auto goals = std::make_shared<GoalList>(store);
//     goals->listenToTables(bus, {u"goals"_s});
//     goals->invalidate();
class GoalList final : public AsyncProvider<QList<Goal>> {
    Q_OBJECT
public:
    explicit GoalList(SqliteService& store, QObject* parent = nullptr);

    QString createGoal(const Goal& goal); // the new id; any id on the goal is not used
    void updateGoal(const Goal& goal);     // found by its id
    void deleteGoal(const QString& id);    // its records stay
    // The whole list in its new order: each goal takes its index as sort_order, in one transaction, so two
    // quick reorders never leave a mixture of both.
    void reorderGoals(const QList<Goal>& goals);

signals:
    void goalsWritten();

protected:
    QCoro::Task<QList<Goal>> build() override;

private:
    void written();

    SqliteService& m_store;
};

} // namespace orvane
