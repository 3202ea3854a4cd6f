#include "ui/notices/remote_update_source.h"

#include "cloud/remote_config/remote_config_service.h"
#include "ui/context/app_context.h"
#include "ui/context/remote_updates.h"

namespace orvane {

QCoro::Task<> RemoteUpdateSource::refresh()
{
    if (RemoteUpdates* updates = m_context.remoteUpdates())
        co_await updates->refreshConfig();
}

std::optional<settings::UpdateSource::Offer> RemoteUpdateSource::offer() const
{
    const RemoteUpdates* updates = m_context.remoteUpdates();
    const RemoteConfigService* config = updates ? updates->configService() : nullptr;
    if (!config || !config->isLoaded())
        return std::nullopt; // nothing fetched and nothing cached
    return Offer{config->latestVersion(), config->getUpdateUrl()};
}

void RemoteUpdateSource::openUpdateDialog(const UpdateInfo& update)
{
    if (RemoteUpdates* updates = m_context.remoteUpdates())
        updates->openUpdateDialog(update);
}

} // namespace orvane
