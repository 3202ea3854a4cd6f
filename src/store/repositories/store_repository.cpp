#include "store/repositories/store_repository.h"

#include "store/sqlite_service.h"
#include "store/sqlite_service_impl.h"

namespace orvane {

StoreDaos& StoreRepository::daos()
{
    return m_store.daos();
}

StoreDaos& StoreRepository::openDaos()
{
    return m_store.openDaos();
}

const Clock& StoreRepository::clock() const
{
    return m_store.m_clock;
}

const std::optional<QString>& StoreRepository::deviceId() const
{
    return m_store.m_currentDeviceId;
}

DataGeneration& StoreRepository::dataGeneration()
{
    return m_store.m_dataGeneration;
}

UsageTypeCache& StoreRepository::cache()
{
    return m_store.m_cache;
}

ChangeRecorder& StoreRepository::changes()
{
    return m_store.m_impl->changes();
}

bool StoreRepository::isChineseLocale() const
{
    return m_store.m_impl->isChineseLocale();
}

} // namespace orvane
