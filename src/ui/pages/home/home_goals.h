#pragma once

#include "core/records/goal.h"
#include "ui/state/async_state.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

// One goal's standing as the home page shows it.
struct GoalStanding {
    double progress = 0; // actual over target; above 1 when exceeded
    bool achieved = false;
};

// What the home page reads of the goals: the goal list, the progress of each goal, and the ways to the goals
// page and a goal's details. The goals page's providers supply it; views connect to changed() and read again.
class HomeGoals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual const AsyncState<QList<Goal>>& goals() const = 0;
    // The progress per goal id; none while it loads or after it failed.
    virtual std::optional<QHash<QString, GoalStanding>> progress() const = 0;
    virtual void openGoalsPage() = 0;
    virtual void openGoalDetail(const Goal& goal, const std::optional<GoalStanding>& progress) = 0;

signals:
    void changed();
};

namespace home {

// Green when achieved; otherwise orange above 60 %, else the accent.
QColor goalColor(const GoalStanding& progress);
// The middle of a goal's ring: empty when achieved (a check is drawn), else the whole percentage, unclamped.
QString goalPercentText(const GoalStanding& progress);
// The largest current streak of the loaded goals; 0 while they are not loaded.
qint64 bestStreak(const AsyncState<QList<Goal>>& goals);

} // namespace home
} // namespace orvane
