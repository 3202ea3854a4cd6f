#include "ui/pages/goals/goal_form.h"


#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {

GoalForm GoalForm::fromGoal(const std::optional<Goal>& goal)
{
    GoalForm form;
    if (!goal)
        return form;
    form.title = goal->title;
    form.description = goal->description.value_or(QString());
    form.targetType = goal->targetType.isEmpty() ? u"increase"_s : goal->targetType;
    form.metricType = goal->metricType.isEmpty() ? u"category"_s : goal->metricType;
    if (form.metricType == u"category"_s && goal->metricKey) {
        for (const QString& id : goal->metricKey->split(u',')) {
            if (!id.isEmpty() && !form.categories.contains(id))
                form.categories.append(id);
        }
    } else {
        form.metricKey = goal->metricKey;
    }
    form.targetMinutes = static_cast<double>(goal->targetMinutes);
    form.period = goal->period.isEmpty() ? u"daily"_s : goal->period;
    return form;
}

void GoalForm::setMetricType(const QString& type)
{
    metricType = type;
    metricKey.reset();
    categories.clear();
}

void GoalForm::setCategoryChosen(const QString& id, bool chosen)
{
    if (chosen && !categories.contains(id))
        categories.append(id);
    else if (!chosen)
        categories.removeAll(id);
}

bool GoalForm::needsItem() const
{
    return metricType == u"app"_s || metricType == u"task"_s;
}

bool GoalForm::canSave() const
{
    if (title.trimmed().isEmpty())
        return false;
    if (needsCategories())
        return !categories.isEmpty();
    if (needsItem())
        return metricKey && !metricKey->isEmpty();
    return true;
}

Goal GoalForm::toGoal(const std::optional<Goal>& editing, const QDateTime& now) const
{
    Goal goal = editing.value_or(Goal{});
    if (!editing) {
        goal.id.reset();
        goal.isActive = true;
        goal.currentStreak = 0;
        goal.longestStreak = 0;
        goal.sortOrder = 0;
        goal.createdAt = now;
        goal.lastAchievedAt.reset();
    }
    goal.title = title.trimmed();
    const QString desc = description.trimmed();
    goal.description = desc.isEmpty() ? std::nullopt : std::optional<QString>(desc);
    goal.targetType = targetType;
    goal.metricType = metricType;
    if (needsCategories())
        goal.metricKey = categories.isEmpty() ? std::nullopt : std::optional<QString>(categories.join(u','));
    else if (needsItem())
        goal.metricKey = metricKey;
    else
        goal.metricKey.reset();
    goal.targetMinutes = static_cast<qint64>(std::trunc(targetMinutes));
    goal.period = period;
    goal.updatedAt = now;
    return goal;
}

} // namespace orvane
