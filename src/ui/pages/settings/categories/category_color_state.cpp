#include "ui/pages/settings/categories/category_color_state.h"

#include "store/database_worker.h"
#include "ui/kit/usage_type_color.h"
#include "ui/root/app_context.h"

using namespace Qt::StringLiterals;

namespace orvane {

CategoryColorState::CategoryColorState(AppContext& context) : AsyncProvider(&context), m_context(context)
{
    setObjectName(u"categoryColorProvider"_s);
    listenToTables(context.changeBus(), {u"usage_types"_s});
}

CategoryColorState& CategoryColorState::of(AppContext& context)
{
    if (auto* existing = context.findChild<CategoryColorState*>(u"categoryColorProvider"_s, Qt::FindDirectChildrenOnly))
        return *existing;
    auto* state = new CategoryColorState(context);
    state->invalidate();
    return *state;
}

QColor CategoryColorState::parseColor(const std::optional<QString>& text)
{
    return parseUsageTypeColor(text, QColor::fromRgba(0x809E9E9Eu));
}

QCoro::Task<QHash<QString, QColor>> CategoryColorState::build()
{
    const QList<UsageType> types = co_await m_context.store().call(&SqliteService::getAllUsageTypes);
    QHash<QString, QColor> colors;
    for (const UsageType& type : types)
        colors.insert(type.id, parseColor(type.color));
    co_return colors;
}

} // namespace orvane
