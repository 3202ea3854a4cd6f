#include "ui/pages/tasks/task_summary.h"

#include <algorithm>

namespace orvane::taskSummaries {

QDateTime rangeStart(TimeRange range, const QDateTime& now)
{
    const QDate today = now.date();
    switch (range) {
    case TimeRange::Week:
        return today.addDays(1 - today.dayOfWeek()).startOfDay();
    case TimeRange::Month:
        return QDate(today.year(), today.month(), 1).startOfDay();
    case TimeRange::Year:
        return QDate(today.year(), 1, 1).startOfDay();
    case TimeRange::All:
        break;
    }
    return QDateTime::fromMSecsSinceEpoch(0);
}

bool statusMatches(const QString& filter, const QString& status)
{
    if (filter == QLatin1String("all"))
        return true;
    if (filter == QLatin1String("in_progress"))
        return status == QLatin1String("running") || status == QLatin1String("paused");
    return status == filter;
}

SummaryList fromRows(QList<TaskSummaryRow> rows, QList<TitleSearchKey> keys, const QDateTime& now,
                     const QDateTime& rangeStart, const QDateTime& fetchedAt)
{
    SummaryList summaries;
    summaries.reserve(rows.size());
    const qint64 nowMs = now.toMSecsSinceEpoch();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TaskSummaryRow& row = rows[i];
        TaskSummary summary{std::move(row.task), row.rangeDuration, {}, fetchedAt, std::move(keys[i])};
        if (summary.isRunning() && summary.task.lastResumeTime) {
            const qint64 from = std::max(summary.task.lastResumeTime->toMSecsSinceEpoch(), rangeStart.toMSecsSinceEpoch());
            if (nowMs > from)
                summary.rangeDuration += (nowMs - from) / 1000;
        }
        if (row.lastSessionEnd)
            summary.lastSessionEnd = QDateTime::fromMSecsSinceEpoch(*row.lastSessionEnd);
        summaries.append(std::make_shared<const TaskSummary>(std::move(summary)));
    }
    return summaries;
}

void sort(SummaryList& summaries)
{
    std::stable_sort(summaries.begin(), summaries.end(), [](const SharedSummary& a, const SharedSummary& b) {
        if (a->isRunning() != b->isRunning())
            return a->isRunning();
        return a->task.createdAt > b->task.createdAt;
    });
}

SummaryList search(const SummaryList& summaries, const QString& status, const QString& query)
{
    const QString needle = query.toLower().trimmed();
    const bool everyStatus = status == QLatin1String("all");
    if (needle.isEmpty() && everyStatus)
        return summaries;
    // As PinyinMatcher::matchesPinyin, on keys made once: an empty title matches nothing.
    SummaryList found;
    found.reserve(summaries.size());
    for (const SharedSummary& summary : summaries) {
        if (!everyStatus && !statusMatches(status, summary->task.status))
            continue;
        const TitleSearchKey& key = summary->searchKey;
        if (!needle.isEmpty()
            && (summary->task.title.isEmpty() || (!key.text.contains(needle) && !key.pinyin.contains(needle))))
            continue;
        found.append(summary);
    }
    return found;
}

QHash<QString, int> openCountsByCategory(const QList<Tasks>& categories, const SummaryList& summaries)
{
    QHash<QString, int> counts;
    for (const Tasks& category : categories) {
        if (category.id)
            counts.insert(*category.id, 0);
    }
    for (const SharedSummary& summary : summaries) {
        if (summary->isCompleted() || !summary->task.parentId)
            continue;
        const auto it = counts.find(*summary->task.parentId);
        if (it != counts.end())
            ++*it;
    }
    return counts;
}

} // namespace orvane::taskSummaries
