#include "ui/notices/remote_config_controller.h"

#include "cloud/remote_config/remote_config_service.h"
#include "core/spawn.h"

namespace orvane {

using namespace Qt::StringLiterals;

RemoteConfigController::RemoteConfigController(ClientSource client, QString folder, QObject* parent)
    : QObject(parent), m_client(std::move(client)), m_folder(std::move(folder))
{
}

RemoteConfigController::~RemoteConfigController() = default;

bool RemoteConfigController::ensureService()
{
    if (m_service)
        return true;
    BackendClient* client = m_client ? m_client() : nullptr;
    if (!client)
        return false;
    m_service = std::make_unique<RemoteConfigService>(*client, m_folder);
    m_service->loadFromCache();
    connect(m_service.get(), &RemoteConfigService::changed, this, &RemoteConfigController::changed);
    emit changed();
    return true;
}

void RemoteConfigController::load()
{
    if (m_service || !ensureService())
        return;
    spawn(m_service->fetch(), u"remoteConfig.fetch"_s);
}

QCoro::Task<> RemoteConfigController::refresh()
{
    if (!ensureService())
        co_return;
    QPointer self(this);
    co_await m_service->fetch();
    if (self)
        emit changed();
}

} // namespace orvane
