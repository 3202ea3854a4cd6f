#include "ui/pages/settings/settings_services.h"

#include "cloud/remote_config/remote_config_service.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/notices/remote_features.h"
#include "ui/pages/settings/appearance_state.h"
#include "ui/root/app_context.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "platform/win32/win32_launch_at_login.h"
#else
#include "platform/x11/xdg_launch_at_login.h"
#endif

namespace orvane::settings {

namespace {

// The update check over the root application's remote configuration and its update dialog.
class RemoteUpdateSource final : public UpdateSource {
public:
    explicit RemoteUpdateSource(AppContext& context) : m_context(context) {}

    QCoro::Task<> refresh() override
    {
        if (RemoteFeatures* features = m_context.remoteFeatures())
            co_await features->config().refresh();
    }

    std::optional<Offer> offer() const override
    {
        RemoteFeatures* features = m_context.remoteFeatures();
        const RemoteConfigService* config = features ? features->config().service() : nullptr;
        if (!config || config->entries().isEmpty())
            return std::nullopt; // nothing fetched and nothing cached
        return Offer{config->latestVersion(), config->getUpdateUrl()};
    }

    void openUpdateDialog(const UpdateInfo& update) override
    {
        if (RemoteFeatures* features = m_context.remoteFeatures())
            features->openUpdateDialog(update);
    }

private:
    AppContext& m_context;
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

SettingsServices SettingsServices::forApp(AppContext& context)
{
    SettingsServices services;
    auto launch = platformLaunchAtLogin();
    auto updates = std::make_shared<RemoteUpdateSource>(context);
    services.launchAtLogin = launch.get();
    services.updates = updates.get();
    services.owned = {launch, updates};
    return services;
}

} // namespace orvane::settings
