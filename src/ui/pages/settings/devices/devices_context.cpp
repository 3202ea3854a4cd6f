#include "ui/pages/settings/devices/devices_context.h"

#include "ui/context/app_context.h"

#include <stdexcept>

namespace orvane {

DevicesContext DevicesContext::from(AppContext& app)
{
    return {app.store(), app.clock(), app.initialDeviceId(), [&app] { return app.backendClient(); },
            [&app] { return app.syncService(); }};
}

DeviceService DevicesContext::deviceService() const
{
    BackendClient* client = backend ? backend() : nullptr;
    if (!client)
        throw std::runtime_error("Backend not configured");
    return DeviceService(*client, clock);
}

} // namespace orvane
