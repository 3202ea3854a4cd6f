#include "ui/pages/settings/categories/category_color_state.h"

#include "core/wake_up.h"
#include "store/database_worker.h"
#include "store/queries/usage_types_query.h"
#include "ui/context/app_context.h"
#include "ui/kit/usage_type_color.h"

#include <QPointer>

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

CategoryColorSource CategoryColorState::sourceOf(AppContext& context)
{
    return [&context] { return of(context).colors(); };
}

QCoro::Task<QHash<QString, QColor>> CategoryColorState::colors()
{
    QPointer<CategoryColorState> self(this);
    while (isBusy() || (!state().hasValue() && !state().hasError())) {
        co_await nextSignal(this, &ProviderBase::changed); // two reloads in one turn emit it twice
        if (!self)
            co_return {};
    }
    co_return state().value().value_or(QHash<QString, QColor>());
}

QCoro::Task<QHash<QString, QColor>> CategoryColorState::build()
{
    const QList<UsageType> types = (co_await m_context.store().run(UsageTypesQuestion{})).types;
    QHash<QString, QColor> colors;
    for (const UsageType& type : types)
        colors.insert(type.id, parseUsageTypeColor(type.color));
    co_return colors;
}

} // namespace orvane
