#include "ui/pages/settings/apps/app_management_data.h"

#include "core/spawn.h"
#include "store/commands/catalogue_commands.h"
#include "store/database_worker.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace orvane::settings {

AppManagementData::AppManagementData(const AppManagementContext& context, QObject* parent)
    : CatalogueData(context.store, context.clock, {}, parent), m_rules(context.rules)
{
}

void AppManagementData::setFilter(AppStatusFilter filter)
{
    m_filter = filter;
    emit changed();
}

void AppManagementData::setEditingKey(std::optional<QString> key)
{
    m_editingKey = std::move(key); // the view swaps the one alias cell itself
}

QCoro::Task<> AppManagementData::changeCategory(BoundStore store, AppManagementItem item, QString typeId,
                                                bool updateHistory)
{
    QPointer self(this);
    co_await m_rules.setAssignment(std::move(store), item.slug, typeId, updateHistory);
    if (self)
        showItem(item.slug, [typeId](AppManagementItem& shown) { shown.type = typeId; });
}

QCoro::Task<> AppManagementData::saveSlug(BoundStore store, AppManagementItem item, QString alias)
{
    QPointer self(this);
    commands::SetAlias command{item.slug, alias};
    co_await store.run(std::move(command));
    if (!self)
        co_return;
    m_editingKey.reset();
    showItem(item.slug, [alias](AppManagementItem& shown) { shown.alias = alias; });
}

void AppManagementData::saveSlugQuietly(const BoundStore& store, const AppManagementItem& item, const QString& alias)
{
    m_editingKey.reset();
    spawn(store.run(commands::SetAlias{item.slug, alias}), u"saveAliasOnClose"_s);
}

QCoro::Task<> AppManagementData::deleteSlug(BoundStore store, AppManagementItem item)
{
    QPointer self(this);
    commands::DeleteAlias command{item.slug};
    co_await store.run(std::move(command));
    if (self)
        showItem(item.slug, [](AppManagementItem& shown) { shown.alias.reset(); });
}

QCoro::Task<> AppManagementData::syncHistory(BoundStore store, AppManagementItem item, QString alias)
{
    commands::RenameAppHistory command{item.key, alias};
    co_await store.run(std::move(command));
}

} // namespace orvane::settings
