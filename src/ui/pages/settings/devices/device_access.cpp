#include "ui/pages/settings/devices/device_access.h"

#include "ui/root/app_context.h"

#include <stdexcept>

namespace orvane {

DeviceService deviceServiceOf(const AppContext& context)
{
    BackendClient* client = context.backendClient();
    if (!client)
        throw std::runtime_error("Backend not configured");
    return DeviceService(*client, context.clock());
}

} // namespace orvane
