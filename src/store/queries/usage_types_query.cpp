#include "store/queries/usage_types_query.h"

#include "store/sqlite_service.h"
#include "store/store_daos.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

UsageTypesAnswer UsageTypesQuestion::operator()(SqliteService& store) const
{
    return store.ask<UsageTypesAnswer>(*this);
}

UsageTypesAnswer UsageTypesAnswer::ask(StoreDaos& daos, const Question&)
{
    return {daos.usageTypes.getAllTypes()};
}

UsageType syntheticDefaultType(const QDateTime& now)
{
    UsageType type;
    type.id = u"default"_s;
    type.label = u"default"_s;
    type.color = u"#9CA3AF"_s;
    type.createdAt = now;
    type.updatedAt = now;
    return type;
}

QList<UsageType> withDefaultType(QList<UsageType> types, const QDateTime& now)
{
    if (std::ranges::none_of(types, [](const UsageType& type) { return type.id == u"default"; }))
        types.prepend(syntheticDefaultType(now));
    return types;
}

} // namespace orvane
