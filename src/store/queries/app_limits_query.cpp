#include "store/queries/app_limits_query.h"

#include "store/sqlite_service.h"
#include "store/store_daos.h"

namespace orvane {

AppLimitsAnswer AppLimitsQuestion::operator()(SqliteService& store) const
{
    return store.ask<AppLimitsAnswer>(*this);
}

AppLimitsAnswer AppLimitsAnswer::ask(StoreDaos& daos, const Question&)
{
    return {daos.appLimits.getAppLimits()};
}

} // namespace orvane
