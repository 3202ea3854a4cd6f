#include "analysis/transfer/transfer_types.h"

namespace orvane {

using namespace Qt::StringLiterals;

QStringList exportTablesOf(ExportDataType type)
{
    switch (type) {
    case ExportDataType::UsageEvents:
        return {u"usage_events"_s};
    case ExportDataType::Tasks:
        return {u"tasks"_s, u"task_sessions"_s};
    case ExportDataType::Goals:
        return {u"goals"_s, u"goal_records"_s};
    case ExportDataType::AiReports:
        return {u"ai_reports"_s};
    case ExportDataType::AppRules:
        return {u"usage_types"_s, u"app_usage_types"_s, u"app_limits"_s, u"slug_aliases"_s, u"app_settings"_s};
    }
    return {};
}

const QStringList& transferableTables()
{
    static const QStringList tables = [] {
        QStringList all;
        for (ExportDataType type : kAllExportDataTypes)
            all += exportTablesOf(type);
        return all;
    }();
    return tables;
}

QString exportTimeColumn(const QString& table)
{
    if (table == u"usage_events"_s || table == u"task_sessions"_s)
        return u"start_time"_s;
    if (table == u"tasks"_s || table == u"goals"_s)
        return u"created_at"_s;
    if (table == u"goal_records"_s)
        return u"date"_s;
    if (table == u"ai_reports"_s)
        return u"period_start"_s;
    return {};
}

ImportResult ImportResult::stoppedByClear()
{
    ImportResult result;
    result.messages.append(u"the local data was cleared while it ran"_s);
    result.dataCleared = true;
    return result;
}

qint64 ImportResult::totalCount() const
{
    qint64 total = 0;
    for (qint64 count : counts)
        total += count;
    return total;
}

} // namespace orvane
