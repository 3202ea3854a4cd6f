#include "store/queries/usage_breakdown_query.h"

#include "store/sqlite_service.h"
#include "store/store_daos.h"

using namespace Qt::StringLiterals;

namespace orvane {

using usageRows::number;
using usageRows::text;

UsageBreakdownAnswer UsageBreakdownQuestion::operator()(SqliteService& store) const
{
    return store.ask<UsageBreakdownAnswer>(*this);
}

UsageBreakdownAnswer UsageBreakdownAnswer::ask(StoreDaos& daos, const Question& question)
{
    UsageBreakdownAnswer answer;
    if (question.byType) {
        for (const QVariantMap& row : daos.usageQueries.getBreakdownByType(question.range))
            answer.types.append({text(row, u"type"_s), number(row, u"total"_s), {}});
    }
    if (question.topApps) {
        for (const QVariantMap& row : daos.usageQueries.getBreakdownByApp(question.range))
            answer.topApps.append({text(row, u"app_name"_s), text(row, u"type"_s), number(row, u"total"_s)});
    }
    return answer;
}

UncategorizedAppsAnswer UncategorizedAppsQuestion::operator()(SqliteService& store) const
{
    return store.ask<UncategorizedAppsAnswer>(*this);
}

UncategorizedAppsAnswer UncategorizedAppsAnswer::ask(StoreDaos& daos, const Question&)
{
    UncategorizedAppsAnswer answer;
    for (const QVariantMap& row : daos.usageQueries.getUncategorizedApps())
        answer.apps.append({text(row, u"key"_s), text(row, u"app_name"_s), text(row, u"title"_s),
                            text(row, u"category"_s)});
    return answer;
}

} // namespace orvane
