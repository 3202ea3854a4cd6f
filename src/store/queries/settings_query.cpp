#include "store/queries/settings_query.h"

#include "store/sqlite_service.h"

namespace orvane {

SettingsAnswer SettingsQuestion::operator()(SqliteService& store) const
{
    SettingsAnswer answer;
    for (const QString& key : texts)
        answer.texts.insert(key, store.getStringSetting(key));
    for (const auto& [key, defaultValue] : flags)
        answer.flags.insert(key, store.getBoolSetting(key, defaultValue));
    for (const auto& [key, defaultValue] : numbers)
        answer.numbers.insert(key, store.getIntSetting(key, defaultValue));
    if (idleExemptApps)
        answer.idleExemptApps = store.getStringListSetting();
    return answer;
}

} // namespace orvane
