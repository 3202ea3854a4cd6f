#pragma once

#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "support/qt_printers.h"
#include "support/store_test.h"
#include "ui/pages/goals/goal_providers.h"

#include <atomic>
#include <QApplication>

namespace orvane::test {

// A store with goals made to measure and the goal providers over it. The evaluation stands in for the
// analysis' evaluator: each active goal counts the minutes of today's record (so a manual log shows at once),
// and every run is counted. The clock stands on Tuesday 10 March 2026, 09:00 local time.
class GoalsFixture : public StoreTest {
public:
    using StoreTest::clock;
    using StoreTest::execute;
    using StoreTest::store;

    void TearDown() override
    {
        providers = {};
        StoreTest::TearDown();
    }

    struct GoalSeed {
        QString title;
        QString targetType = QStringLiteral("increase");
        QString metricType = QStringLiteral("total");
        qint64 target = 60;
        QString period = QStringLiteral("daily");
        qint64 sortOrder = 0;
        int createdDaysAgo = 0;
        bool active = true;
        std::optional<QString> metricKey = std::nullopt;
    };

    QString addGoal(const GoalSeed& seed)
    {
        Goal g;
        g.title = seed.title;
        g.targetType = seed.targetType;
        g.metricType = seed.metricType;
        g.targetMinutes = seed.target;
        g.period = seed.period;
        g.sortOrder = seed.sortOrder;
        g.isActive = seed.active;
        g.metricKey = seed.metricKey;
        g.createdAt = clock().now().addDays(-seed.createdDaysAgo);
        return store().goals().insertGoal(g);
    }

    QString addRecord(const QString& goalId, int daysAgo, qint64 actual, qint64 target, bool achieved)
    {
        GoalRecord r;
        r.goalId = goalId;
        r.date = clock().now().date().addDays(-daysAgo).startOfDay();
        r.actualMinutes = actual;
        r.targetMinutes = target;
        r.isAchieved = achieved;
        r.createdAt = clock().now();
        return store().goals().insertGoalRecord(r);
    }

    auto countedEvaluation(QDateTime at)
    {
        return [this, at](SqliteService& s) {
            ++evaluations;
            GoalEvaluations result;
            for (const Goal& goal : s.goals().getAllGoals(true)) {
                const std::optional<GoalRecord> record = s.goals().getGoalRecordForDate(*goal.id, at.date());
                GoalEvaluation e;
                e.actualMinutes = record ? record->actualMinutes : 0;
                e.targetMinutes = goal.targetMinutes;
                e.progress = goal.targetMinutes >= 1 ? double(e.actualMinutes) / double(goal.targetMinutes) : 0.0;
                e.achieved = goal.isIncrease() ? e.actualMinutes >= goal.targetMinutes : e.actualMinutes <= goal.targetMinutes;
                result.insert(*goal.id, e);
            }
            return result;
        };
    }

    GoalEvaluateAll fakeEvaluation()
    {
        return [this](DatabaseWorker& worker, QDateTime at) { return worker.run(countedEvaluation(at)); };
    }

    GoalProviders& makeProviders()
    {
        providers = makeGoalProviders(worker(), clock(), bus(), fakeEvaluation());
        settle();
        return providers;
    }

    QStringList listedTitles() const
    {
        QStringList titles;
        for (const Goal& g : *providers.list->state().value())
            titles << g.title;
        return titles;
    }

    // Publishes a bus batch of tables and lets it arrive, past the progress' refresh throttle.
    void publish(const QStringList& tables)
    {
        for (const QString& table : tables)
            bus().notifyTable(table);
        clock().advance(ChangeBus::kBatchDelayMs + 1);
        settle();
        clock().advance(GoalProgress::kRefreshIntervalMs);
        settle();
    }

    // Lets every load and write under way finish (their jobs run on the database worker), the bus tell of the
    // writes, and what they queued run.
    void settle()
    {
        deliverChanges();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    using StoreTest::bus;
    GoalProviders providers;
    std::atomic<int> evaluations{0}; // counted on the worker thread
};

} // namespace orvane::test
