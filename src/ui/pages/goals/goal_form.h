#pragma once

#include "core/records/goal.h"
#include "store/queries/goals_query.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace orvane {

// The goal dialog's fields, apart from its widgets: how they start for a new or an edited goal, what Save may
// store and the goal it builds. A goal that measures categories, an app or a task cannot be saved without
// what it measures (it would measure nothing for ever).
struct GoalForm {
    QString title;
    QString description;
    QString targetType = QStringLiteral("increase");
    QString metricType = QStringLiteral("category");
    std::optional<QString> metricKey;
    QStringList categories; // chosen usage-type ids, in the order chosen, without duplicates
    double targetMinutes = 60;
    QString period = QStringLiteral("daily");

    static GoalForm fromGoal(const std::optional<Goal>& goal);

    void setMetricType(const QString& type); // clears the chosen item and categories, even for the same type
    void setCategoryChosen(const QString& id, bool chosen);
    bool needsCategories() const { return metricType == QLatin1String("category"); }
    bool needsItem() const;  // "app" and "task"
    bool canSave() const;    // a title that is not blank, and what the metric needs
    // The goal to store; an edited goal keeps its id, flags, streaks, order and times but updated_at.
    Goal toGoal(const std::optional<Goal>& editing, const QDateTime& now) const;
};

} // namespace orvane
