#include "store/queries/ai_reports_query.h"

#include "store/queries/usage_breakdown_query.h"
#include "store/sqlite_service.h"
#include "store/store_daos.h"

namespace orvane {

AiReportsAnswer AiReportsQuestion::operator()(SqliteService& store) const
{
    return store.ask<AiReportsAnswer>(*this);
}

AiReportsAnswer AiReportsAnswer::ask(StoreDaos& daos, const Question& question)
{
    AiReportsAnswer answer;
    for (const auto& [type, limit] : question.types)
        answer.byType.insert(type, daos.aiReports.getReportsByType(type, limit));
    return answer;
}

AiHintsAnswer AiHintsQuestion::operator()(SqliteService& store) const
{
    return store.ask<AiHintsAnswer>(*this);
}

AiHintsAnswer AiHintsAnswer::ask(StoreDaos& daos, const Question& question)
{
    return {daos.aiReports.getReport(question.date).has_value(),
            static_cast<int>(UncategorizedAppsAnswer::ask(daos, {}).apps.size())};
}

} // namespace orvane
