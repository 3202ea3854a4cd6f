#include "store/repositories/settings_repository.h"

#include "store/change_recorder.h"
#include "store/setting_keys.h"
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

void SettingsRepository::write(const QString& key, const std::function<void(SettingsDao&)>& store)
{
    const bool wasRecorded = changes().hasRecorded(u"app_settings"_s);
    store(daos().settings);
    if (isSyncManagedKey(key) && !wasRecorded)
        changes().forget(u"app_settings"_s);
}

bool SettingsRepository::getBool(const QString& key, bool defaultValue)
{
    return daos().settings.getBoolSetting(key, defaultValue);
}

void SettingsRepository::setBool(const QString& key, bool value)
{
    write(key, [&](SettingsDao& settings) { settings.setBoolSetting(deviceId(), key, value); });
}

QString SettingsRepository::getString(const QString& key)
{
    return daos().settings.getStringSetting(key);
}

void SettingsRepository::setString(const QString& key, const QString& value)
{
    write(key, [&](SettingsDao& settings) { settings.setStringSetting(deviceId(), key, value); });
}

int SettingsRepository::getInt(const QString& key, int defaultValue)
{
    return daos().settings.getIntSetting(key, defaultValue);
}

void SettingsRepository::setInt(const QString& key, int value)
{
    write(key, [&](SettingsDao& settings) { settings.setIntSetting(deviceId(), key, value); });
}

QStringList SettingsRepository::getStringList()
{
    return daos().settings.getStringListSetting();
}

void SettingsRepository::setStringList(const QStringList& items)
{
    daos().settings.setStringListSetting(deviceId(), items);
}

} // namespace orvane
