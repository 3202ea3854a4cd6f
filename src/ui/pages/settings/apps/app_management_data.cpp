#include "ui/pages/settings/apps/app_management_data.h"

#include "store/sqlite_service.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"
#include "ui/root/app_context.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace orvane::settings {

void AppManagementData::setFilter(AppStatusFilter filter)
{
    m_filter = filter;
    emit changed();
}

void AppManagementData::setEditingKey(std::optional<QString> key)
{
    m_editingKey = std::move(key); // the view swaps the one alias cell itself
}

QCoro::Task<> AppManagementData::changeCategory(AppManagementItem item, QString typeId, bool updateHistory)
{
    QPointer self(this);
    co_await TrackingRulesState::of(context()).setAssignment(item.slug, typeId, updateHistory);
    if (self)
        co_await loadData(true);
}

QCoro::Task<> AppManagementData::saveSlug(AppManagementItem item, QString alias)
{
    context().sqliteService().setAlias(item.slug, alias);
    m_editingKey.reset();
    emit changed();
    co_await loadData(true);
}

QCoro::Task<> AppManagementData::deleteSlug(AppManagementItem item)
{
    context().sqliteService().deleteAlias(item.slug);
    co_await loadData(true);
}

void AppManagementData::syncHistory(const AppManagementItem& item, const QString& alias)
{
    context().sqliteService().updateAppNameByKey(item.key, alias);
}

CatalogueSummary catalogueSummary(SqliteService& store)
{
    CatalogueSummary summary;
    summary.named = store.getAliasMapByPrefix(u"app:"_s).size() + store.getAliasMapByPrefix(u"site:"_s).size();
    summary.apps = store.getAllAppsWithDuration().size();
    summary.sites = store.getAllSitesWithDuration().size();
    summary.categorized = store.getAppCategoryMappings().size();
    return summary;
}

} // namespace orvane::settings
