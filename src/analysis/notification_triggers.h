#pragma once

#include "analysis/goal_evaluation_run.h"
#include "core/data_generation.h"
#include "core/per_generation.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QSet>
#include <QString>

namespace orvane {

class Clock;
class NotificationService;
class DatabaseWorker;

// Posts the summary of today's use: every event of the day, idle ones included. Never throws.
class DailySummaryTrigger final {
public:
    DailySummaryTrigger(DatabaseWorker& store, const Clock& clock, NotificationService& notifications);
    // forData: the generation of the local data the summary is asked for; refused once it has ended.
    QCoro::Task<> trigger(DataGeneration::Stamp forData);

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
    NotificationService& m_notifications;
};

// Announces an achieved goal once per goal and local day; decrease goals only from 22:00, when the day's use can
// hardly change any more. Never throws.
class GoalAchievementTrigger final {
public:
    GoalAchievementTrigger(const Clock& clock, NotificationService& notifications);
    // evaluatedIn: the generation of the local data the evaluation read.
    QCoro::Task<> onGoalEvaluated(QString goalId, QString title, GoalEvaluation evaluation, bool isDecrease,
                                  DataGeneration::Stamp evaluatedIn);

private:
    struct Announced {
        QSet<QString> goals;
        QDate day;
    };

    const Clock& m_clock;
    NotificationService& m_notifications;
    PerGeneration<Announced> m_announced; // per generation of the local data: a clear starts the day afresh
};

} // namespace orvane
