#include "ui/notices/remote_update_source.h"

#include "cloud/remote_config/remote_config_service.h"
#include "ui/context/app_context.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/notices/remote_features.h"

namespace orvane {

QCoro::Task<> RemoteUpdateSource::refresh()
{
    if (RemoteFeatures* features = m_context.remoteFeatures())
        co_await features->config().refresh();
}

std::optional<settings::UpdateSource::Offer> RemoteUpdateSource::offer() const
{
    RemoteFeatures* features = m_context.remoteFeatures();
    const RemoteConfigService* config = features ? features->config().service() : nullptr;
    if (!config || config->entries().isEmpty())
        return std::nullopt; // nothing fetched and nothing cached
    return Offer{config->latestVersion(), config->getUpdateUrl()};
}

void RemoteUpdateSource::openUpdateDialog(const UpdateInfo& update)
{
    if (RemoteFeatures* features = m_context.remoteFeatures())
        features->openUpdateDialog(update);
}

} // namespace orvane
