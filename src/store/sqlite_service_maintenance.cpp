#include "store/sqlite_service.h"

#include "store/sqlite_service_impl.h"

namespace orvane {

void SqliteService::checkpointIdle()
{
    m_impl->checkpointIdle();
}

} // namespace orvane
