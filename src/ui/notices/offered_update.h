#pragma once

#include "ui/context/app_context.h"

#include <QString>

#include <optional>

namespace orvane {

class RemoteConfigService;

// The update the remote configuration offers to the running version: its newest version when that is newer and
// has a download address; none without a configuration or a known running version.
std::optional<UpdateInfo> configuredUpdate(const RemoteConfigService* config, const QString& runningVersion);

// What the title bar's badge shows: the update the start-up check announced, else whatever the remote
// configuration offers now (so the badge stays after "Skip this version" and follows a refresh).
std::optional<UpdateInfo> offeredUpdate(const AppContext& context);

} // namespace orvane
