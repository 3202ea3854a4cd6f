#include "ui/pages/goals/goal_logic.h"

#include "ui/style/theme_roles.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::goals {

QString formatMinutes(qint64 minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + u"m"_s;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + u"h"_s;
    return QString::number(hours) + u"h "_s + QString::number(rest) + u"m"_s;
}

QList<Goal> applyFilter(const QList<Goal>& goals, const GoalEvaluations& progress, GoalFilter filter)
{
    QList<Goal> kept;
    for (const Goal& goal : goals) {
        const auto entry = progress.constFind(goal.id.value_or(QString()));
        const bool achieved = entry != progress.constEnd() && entry->achieved;
        bool keep = true;
        switch (filter) {
        case GoalFilter::All: break;
        case GoalFilter::Achieved: keep = achieved; break;
        case GoalFilter::InProgress: keep = !achieved; break;
        case GoalFilter::AtLeast: keep = goal.targetType == u"increase"_s; break;
        case GoalFilter::NoMoreThan: keep = goal.targetType == u"decrease"_s; break;
        case GoalFilter::Daily: keep = goal.period == u"daily"_s; break;
        case GoalFilter::Weekly: keep = goal.period == u"weekly"_s; break;
        }
        if (keep)
            kept.append(goal);
    }
    return kept;
}

GoalFilter toggledFilter(GoalFilter selected, GoalFilter chosen)
{
    return chosen == selected ? GoalFilter::All : chosen;
}

std::optional<QList<Goal>> reordered(const QList<Goal>& all, const QList<Goal>& filtered, int from, int to)
{
    if (to > from)
        --to;
    if (from < 0 || from >= filtered.size() || to < 0 || to >= filtered.size())
        return std::nullopt;
    const auto indexOf = [&all](const Goal& goal) {
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].id == goal.id)
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype c = indexOf(filtered[from]);
    const qsizetype d = indexOf(filtered[to]);
    if (c < 0 || d < 0)
        return std::nullopt;
    QList<Goal> copy = all;
    const Goal moved = copy.takeAt(c);
    copy.insert(d, moved);
    return copy;
}

QColor increaseColor()
{
    return hueColor(Hue::Green);
}

QColor decreaseColor()
{
    return hueColor(Hue::Orange);
}

QColor progressColor(double progress, bool achieved)
{
    if (achieved)
        return increaseColor();
    if (progress > 0.6)
        return decreaseColor();
    return themeColor(ColorRole::Accent);
}

qint64 quickLogMaximum(const Goal& goal)
{
    return goal.isWeekly() ? 7 * 24 * 60 : 24 * 60;
}

std::optional<qint64> typedMinutes(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

qint64 steppedMinutes(qint64 value, int step, qint64 maximum)
{
    return std::clamp<qint64>(value + step, 0, maximum);
}

const GoalRecord* recordOn(const QList<GoalRecord>& records, const QDate& day)
{
    for (const GoalRecord& record : records) {
        if (record.date.date() == day)
            return &record;
    }
    return nullptr;
}

QList<QDate> lastDays(const QDate& today, int count)
{
    QList<QDate> days;
    for (int i = count - 1; i >= 0; --i)
        days.append(today.addDays(-i));
    return days;
}

HistoryFigures historyFigures(const QList<GoalRecord>& records)
{
    HistoryFigures figures;
    figures.total = static_cast<int>(records.size());
    figures.achieved = static_cast<int>(std::count_if(records.begin(), records.end(),
                                                      [](const GoalRecord& r) { return r.isAchieved; }));
    figures.achievementRate = figures.total > 0 ? figures.achieved * 100 / figures.total : 0;
    return figures;
}

qint64 weekScale(const QList<GoalRecord>& records, const QList<QDate>& days, qint64 targetMinutes)
{
    qint64 scale = std::max<qint64>(1, targetMinutes);
    for (const QDate& day : days) {
        if (const GoalRecord* record = recordOn(records, day))
            scale = std::max(scale, record->actualMinutes);
    }
    return scale;
}

double recordRatio(const GoalRecord* record)
{
    if (!record || record->targetMinutes < 1)
        return 0.0;
    return std::clamp(static_cast<double>(record->actualMinutes) / static_cast<double>(record->targetMinutes), 0.0, 1.0);
}

} // namespace orvane::goals
