#include "store/queries/catalogue_query.h"

#include "store/sqlite_service.h"
#include "store/store_daos.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QList<CatalogueEntry> entries(const QList<QVariantMap>& rows, const QString& keyColumn)
{
    QList<CatalogueEntry> result;
    result.reserve(rows.size());
    for (const QVariantMap& row : rows)
        result.append({row.value(keyColumn).toString(), row.value(u"app_name"_s).toString(),
                       row.value(u"duration"_s).toLongLong(), row.value(u"type"_s).toString()});
    return result;
}

} // namespace

CatalogueAnswer CatalogueQuestion::operator()(SqliteService& store) const
{
    return store.ask<CatalogueAnswer>(*this);
}

CatalogueAnswer CatalogueAnswer::ask(StoreDaos& daos, const Question& question)
{
    UsageQueryDao& queries = daos.usageQueries;
    CatalogueAnswer answer;
    if (question.apps)
        answer.apps = entries(question.withType ? queries.getAllAppsWithDurationAndType(question.range)
                                                : queries.getAllAppsWithDuration(question.range),
                              u"key"_s);
    if (question.sites)
        answer.sites = entries(question.withType ? queries.getAllSitesWithDurationAndType(question.range)
                                                 : queries.getAllSitesWithDuration(question.range),
                               u"host"_s);
    return answer;
}

CatalogueScreenAnswer CatalogueScreenQuestion::operator()(SqliteService& store) const
{
    return store.ask<CatalogueScreenAnswer>(*this);
}

CatalogueScreenAnswer CatalogueScreenAnswer::ask(StoreDaos& daos, const Question& question)
{
    CatalogueScreenAnswer answer;
    if (question.withDevices)
        answer.devices = daos.usageQueries.getDeviceOverviews();
    answer.usageTypes = daos.usageTypes.getAllTypes();
    answer.assignments = daos.usageTypeAssignments.getAllAssignments();
    answer.appAliases = daos.slugAliases.getAliasMapByPrefix(u"app:"_s);
    answer.siteAliases = daos.slugAliases.getAliasMapByPrefix(u"site:"_s);
    answer.usage = CatalogueAnswer::ask(daos, {question.range, true, true, true});
    if (question.withLimits)
        answer.limits = daos.appLimits.getAppLimits();
    return answer;
}

CatalogueSummary CatalogueSummaryQuestion::operator()(SqliteService& store) const
{
    return store.ask<CatalogueSummary>(*this);
}

CatalogueSummary CatalogueSummary::ask(StoreDaos& daos, const Question&)
{
    CatalogueSummary summary;
    const CatalogueAnswer catalogue = CatalogueAnswer::ask(daos, {});
    summary.apps = catalogue.apps.size();
    summary.sites = catalogue.sites.size();
    summary.named = daos.slugAliases.getAliasMapByPrefix(u"app:"_s).size()
        + daos.slugAliases.getAliasMapByPrefix(u"site:"_s).size();
    summary.categorized = daos.usageTypeAssignments.getAllAssignments().size();
    return summary;
}

} // namespace orvane
