#include "store/sqlite_service.h"

#include "store/setting_keys.h"
#include "store/sqlite_service_impl.h"
#include "store/store_daos.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The sync engine writes these itself; echoing them back as local changes would start a sync from a sync.
bool isSyncManagedKey(const QString& key)
{
    return key == setting_keys::kCloudSyncEnabled || key == setting_keys::kSyncInterval
        || key == setting_keys::kMacosShowInDock;
}

} // namespace

void SqliteService::keepSyncManagedSettingQuiet(const QString& key, bool wasRecorded)
{
    if (isSyncManagedKey(key) && !wasRecorded)
        m_impl->changes().forget(u"app_settings"_s);
}

bool SqliteService::getBoolSetting(const QString& key, bool defaultValue)
{
    return daos().settings.getBoolSetting(key, defaultValue);
}

void SqliteService::setBoolSetting(const QString& key, bool value)
{
    const bool wasRecorded = m_impl->changes().hasRecorded(u"app_settings"_s);
    daos().settings.setBoolSetting(m_currentDeviceId, key, value);
    keepSyncManagedSettingQuiet(key, wasRecorded);
}

QString SqliteService::getStringSetting(const QString& key)
{
    return daos().settings.getStringSetting(key);
}

void SqliteService::setStringSetting(const QString& key, const QString& value)
{
    const bool wasRecorded = m_impl->changes().hasRecorded(u"app_settings"_s);
    daos().settings.setStringSetting(m_currentDeviceId, key, value);
    keepSyncManagedSettingQuiet(key, wasRecorded);
}

int SqliteService::getIntSetting(const QString& key, int defaultValue)
{
    return daos().settings.getIntSetting(key, defaultValue);
}

void SqliteService::setIntSetting(const QString& key, int value)
{
    const bool wasRecorded = m_impl->changes().hasRecorded(u"app_settings"_s);
    daos().settings.setIntSetting(m_currentDeviceId, key, value);
    keepSyncManagedSettingQuiet(key, wasRecorded);
}

std::optional<LocalAccount> SqliteService::getLocalAccount()
{
    return daos().localAccount.get();
}

void SqliteService::setLocalAccount(const LocalAccount& account)
{
    daos().localAccount.set(account);
}

QStringList SqliteService::getStringListSetting()
{
    return daos().settings.getStringListSetting();
}

void SqliteService::setStringListSetting(const QStringList& items)
{
    daos().settings.setStringListSetting(m_currentDeviceId, items);
}

} // namespace orvane
