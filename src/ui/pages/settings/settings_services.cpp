#include "ui/pages/settings/settings_services.h"

#include "cloud/backend/backend_auth.h"
#include "cloud/backend/backend_client.h"
#include "cloud/sync/sync_service.h"
#include "ui/context/app_context.h"
#include "ui/pages/settings/appearance_state.h"
#include "ui/pages/settings/cloud_sync_control.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "platform/win32/win32_launch_at_login.h"
#else
#include "platform/x11/xdg_launch_at_login.h"
#endif

namespace orvane::settings {

namespace {

// The cloud-sync switch over the sync service, which start-up builds after the first frame: until then, and
// while nobody is signed in, the switch cannot be used.
class AppCloudSync final : public CloudSyncControl {
public:
    explicit AppCloudSync(AppContext& context) : m_context(context)
    {
        connect(&context, &AppContext::syncServiceChanged, this, [this] {
            watchSignIn();
            emit availabilityChanged();
        });
        watchSignIn();
    }

    bool isSignedIn() const override
    {
        return m_context.syncService() && m_context.backendClient()
            && !m_context.backendClient()->currentUserId().isEmpty();
    }
    QCoro::Task<> enableCloudSync() override
    {
        if (SyncService* service = m_context.syncService())
            co_await service->enableCloudSync();
    }
    QCoro::Task<> disableCloudSync() override
    {
        if (SyncService* service = m_context.syncService())
            co_await service->disableCloudSync();
    }
    void updateSyncInterval(int seconds) override
    {
        if (SyncService* service = m_context.syncService())
            service->updateSyncInterval(seconds);
    }

private:
    void watchSignIn()
    {
        BackendClient* client = m_context.backendClient();
        if (!client || client == m_watched)
            return;
        m_watched = client;
        connect(&client->auth(), &BackendAuth::authStateChanged, this, &CloudSyncControl::availabilityChanged);
    }

    AppContext& m_context;
    BackendClient* m_watched = nullptr;
};

std::shared_ptr<LaunchAtLogin> platformLaunchAtLogin()
{
#ifdef Q_OS_WIN
    return std::make_shared<Win32LaunchAtLogin>(Win32LaunchAtLogin::currentExecutablePath());
#else
    return std::make_shared<XdgLaunchAtLogin>(QCoreApplication::applicationFilePath());
#endif
}

} // namespace

SettingsServices SettingsServices::forApp(AppContext& context, std::shared_ptr<UpdateSource> updates)
{
    SettingsServices services;
    auto launch = platformLaunchAtLogin();
    auto sync = std::make_shared<AppCloudSync>(context);
    services.launchAtLogin = launch.get();
    services.updates = updates.get();
    services.cloudSync = sync.get();
    services.owned = {launch, updates, sync};
    return services;
}

} // namespace orvane::settings
