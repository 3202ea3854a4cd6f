#include "ui/notices/offered_update.h"

#include "cloud/notices/notice_service.h"
#include "cloud/remote_config/remote_config_service.h"
#include "ui/context/remote_updates.h"

#include <QCoreApplication>

namespace orvane {

std::optional<UpdateInfo> configuredUpdate(const RemoteConfigService* config, const QString& runningVersion)
{
    if (!config || runningVersion.isEmpty())
        return std::nullopt;
    const QString latest = config->latestVersion();
    if (NoticeService::compareVersions(runningVersion, latest) >= 0)
        return std::nullopt;
    const QString url = config->getUpdateUrl();
    if (url.isEmpty())
        return std::nullopt;
    return UpdateInfo{latest, url};
}

std::optional<UpdateInfo> offeredUpdate(const AppContext& context)
{
    if (context.availableUpdate())
        return context.availableUpdate();
    const RemoteUpdates* updates = context.remoteUpdates();
    if (!updates)
        return std::nullopt;
    return configuredUpdate(updates->configService(), QCoreApplication::applicationVersion());
}

} // namespace orvane
