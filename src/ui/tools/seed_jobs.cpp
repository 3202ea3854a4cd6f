#include "ui/tools/seed_jobs.h"

#include "store/sqlite_service.h"
#include "store/synced_table_store.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace orvane::seed {

void UsageEvents::operator()(SqliteService& store) const
{
    store.usageEvents().insertEvents(events);
}

void GoalRecords::operator()(SqliteService& store) const
{
    for (const GoalRecord& record : records)
        store.goals().insertGoalRecord(record);
}

void Reports::operator()(SqliteService& store) const
{
    QList<QVariantMap> rows;
    for (const AiReport& r : reports) {
        QVariantMap row{{u"id"_s, r.id},           {u"report_type"_s, r.reportType}, {u"period_start"_s, r.periodStart},
                        {u"period_end"_s, r.periodEnd}, {u"date"_s, r.date},         {u"title"_s, r.title},
                        {u"content"_s, r.content},  {u"created_at"_s, r.createdAt},   {u"updated_at"_s, r.updatedAt},
                        {u"is_deleted"_s, r.isDeleted}};
        if (r.highlights)
            row.insert(u"highlights"_s, QString::fromUtf8(QJsonDocument(*r.highlights).toJson(QJsonDocument::Compact)));
        rows.append(row);
    }
    SyncedTableStore(store).mergeRows(
        u"ai_reports"_s, {u"id"_s}, rows, [](const QVariantMap& row) { return QVariantList{row.value(u"id"_s)}; },
        [](const QVariantMap&, const std::optional<QVariantMap>&) { return MergeAction::Insert; });
}

void Notifications::operator()(SqliteService& store) const
{
    for (const AppNotification& notification : notifications)
        store.notifications().insertNotification(notification);
}

} // namespace orvane::seed
