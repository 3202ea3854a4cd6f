#include "store/commands/settings_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

SettingsAnswer SaveSettings::operator()(SqliteService& store) const
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        store.setStringSetting(it.key(), it.value());
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        store.setBoolSetting(it.key(), it.value());
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        store.setIntSetting(it.key(), it.value());
    if (idleExemptApps)
        store.setStringListSetting(*idleExemptApps);
    return readBack(store);
}

} // namespace orvane::commands
