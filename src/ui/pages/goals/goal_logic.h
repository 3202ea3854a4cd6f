#pragma once

#include "core/records/goal.h"
#include "core/records/goal_record.h"
#include "ui/pages/goals/goal_analysis.h"

#include <QColor>
#include <QDate>
#include <QList>

#include <optional>

// What the goal views compute, apart from any widget: formats, filters, the order after a drop, colours, the
// quick log's bounds and the history's figures.
namespace orvane::goals {

// 45m, 1h, 1h 35m (the same in both languages).
QString formatMinutes(qint64 minutes);

enum class GoalFilter { All, Achieved, InProgress, AtLeast, NoMoreThan, Daily, Weekly };
QList<Goal> applyFilter(const QList<Goal>& goals, const GoalEvaluations& progress, GoalFilter filter);
// Choosing the selected filter again returns to All.
GoalFilter toggledFilter(GoalFilter selected, GoalFilter chosen);

// The whole list after dropping the goal at `from` of the filtered list onto `to` (both positions in the
// filtered list; a drop below counts as before the next goal); nothing when either goal is missing.
std::optional<QList<Goal>> reordered(const QList<Goal>& all, const QList<Goal>& filtered, int from, int to);

// Green when achieved, else orange above 0.6, else the accent blue.
QColor progressColor(double progress, bool achieved);
QColor increaseColor(); // green
QColor decreaseColor(); // orange

// The most minutes a quick log may record for a goal: a day's minutes for a daily goal, a week's for a weekly one.
qint64 quickLogMaximum(const Goal& goal);
// The minutes typed into a quick log: a whole number above 0, else nothing.
std::optional<qint64> typedMinutes(const QString& text);
// After a step button: the value plus the step, kept within 0..maximum.
qint64 steppedMinutes(qint64 value, int step, qint64 maximum);

// The record of a day: the first (of records newest first) dated on that day.
const GoalRecord* recordOn(const QList<GoalRecord>& records, const QDate& day);
// The `count` calendar days ending today, oldest first.
QList<QDate> lastDays(const QDate& today, int count);

struct HistoryFigures {
    int achievementRate = 0; // whole per cent of the records achieved; 0 without records
    int achieved = 0;
    int total = 0;
};
HistoryFigures historyFigures(const QList<GoalRecord>& records);

// The week view's bar scale: the largest of 1, the week's recorded minutes and the goal's target.
qint64 weekScale(const QList<GoalRecord>& records, const QList<QDate>& days, qint64 targetMinutes);
// actual ÷ target within 0..1; 0 without a record or with a target below 1.
double recordRatio(const GoalRecord* record);

} // namespace orvane::goals
