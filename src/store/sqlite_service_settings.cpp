#include "store/sqlite_service.h"

#include "store/setting_keys.h"
#include "store/store_daos.h"

namespace orvane {

namespace {

// The sync engine writes these itself; echoing them back as local changes would start a sync from a sync.
bool isSyncManagedKey(const QString& key)
{
    return key == setting_keys::kCloudSyncEnabled || key == setting_keys::kSyncInterval
        || key == setting_keys::kMacosShowInDock;
}

} // namespace

void SqliteService::notifyAppSettingChanged(const QString& key)
{
    if (!isSyncManagedKey(key))
        fire(m_onAppSettingChanged);
}

bool SqliteService::getBoolSetting(const QString& key, bool defaultValue)
{
    return daos().settings.getBoolSetting(key, defaultValue);
}

void SqliteService::setBoolSetting(const QString& key, bool value)
{
    daos().settings.setBoolSetting(m_currentDeviceId, key, value);
    notifyAppSettingChanged(key);
}

QString SqliteService::getStringSetting(const QString& key)
{
    return daos().settings.getStringSetting(key);
}

void SqliteService::setStringSetting(const QString& key, const QString& value)
{
    daos().settings.setStringSetting(m_currentDeviceId, key, value);
    notifyAppSettingChanged(key);
}

int SqliteService::getIntSetting(const QString& key, int defaultValue)
{
    return daos().settings.getIntSetting(key, defaultValue);
}

void SqliteService::setIntSetting(const QString& key, int value)
{
    daos().settings.setIntSetting(m_currentDeviceId, key, value);
    notifyAppSettingChanged(key);
}

QStringList SqliteService::getStringListSetting()
{
    return daos().settings.getStringListSetting();
}

void SqliteService::setStringListSetting(const QStringList& items)
{
    daos().settings.setStringListSetting(m_currentDeviceId, items);
    notifyAppSettingChanged(setting_keys::kIdleExemptApps);
}

} // namespace orvane
