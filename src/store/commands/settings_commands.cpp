#include "store/commands/settings_commands.h"

#include "store/sqlite_service.h"

namespace orvane::commands {

SettingsAnswer SaveSettings::operator()(SqliteService& store) const
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        store.settings().setString(it.key(), it.value());
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        store.settings().setBool(it.key(), it.value());
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        store.settings().setInt(it.key(), it.value());
    if (idleExemptApps)
        store.settings().setStringList(*idleExemptApps);
    return readBack(store);
}

} // namespace orvane::commands
