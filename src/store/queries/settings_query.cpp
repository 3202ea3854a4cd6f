#include "store/queries/settings_query.h"

#include "store/sqlite_service.h"

namespace orvane {

SettingsAnswer SettingsQuestion::operator()(SqliteService& store) const
{
    SettingsAnswer answer;
    for (const QString& key : texts)
        answer.texts.insert(key, store.settings().getString(key));
    for (const auto& [key, defaultValue] : flags)
        answer.flags.insert(key, store.settings().getBool(key, defaultValue));
    for (const auto& [key, defaultValue] : numbers)
        answer.numbers.insert(key, store.settings().getInt(key, defaultValue));
    if (idleExemptApps)
        answer.idleExemptApps = store.settings().getStringList();
    return answer;
}

} // namespace orvane
