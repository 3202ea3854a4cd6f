#include "store/commands/device_commands.h"

#include "store/sqlite_service.h"

using namespace Qt::StringLiterals;

namespace orvane::commands {

void NameDevice::operator()(SqliteService& store) const
{
    const QString key = u"device:"_s + deviceId;
    if (name.isEmpty())
        store.aliases().deleteAlias(key);
    else
        store.aliases().setShared(key, name);
}

void MergeDevices::operator()(SqliteService& store) const
{
    store.account().mergeLocalDeviceData(source, target);
    store.account().deleteAllSyncCheckpoints();
}

void ClearAllData::operator()(SqliteService& store) const
{
    store.account().clearAllData();
}

} // namespace orvane::commands
