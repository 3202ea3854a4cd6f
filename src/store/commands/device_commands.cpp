#include "store/commands/device_commands.h"

#include "store/sqlite_service.h"

using namespace Qt::StringLiterals;

namespace orvane::commands {

void NameDevice::operator()(SqliteService& store) const
{
    const QString key = u"device:"_s + deviceId;
    if (name.isEmpty())
        store.deleteAlias(key);
    else
        store.setSharedAlias(key, name);
}

void MergeDevices::operator()(SqliteService& store) const
{
    store.mergeLocalDeviceData(source, target);
    store.deleteAllSyncCheckpoints();
}

void ClearAllData::operator()(SqliteService& store) const
{
    store.clearAllData();
}

} // namespace orvane::commands
