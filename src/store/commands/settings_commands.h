#pragma once

#include "store/queries/settings_query.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class SqliteService;

namespace commands {

// Stores settings by key in one job: worker.run(commands::SaveSettings{.flags = {{key, true}}}). With
// readBack, answers what the question then reads, so that a screen shows what was stored.
struct SaveSettings {
    QHash<QString, QString> texts{};
    QHash<QString, bool> flags{};
    QHash<QString, int> numbers{};
    std::optional<QStringList> idleExemptApps{};
    SettingsQuestion readBack{};

    SettingsAnswer operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
