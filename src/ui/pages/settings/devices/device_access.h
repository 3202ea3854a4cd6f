#pragma once

#include "cloud/devices/device_service.h"

namespace orvane {

class AppContext;

// The device registry of the hosted backend the context is signed in to; std::runtime_error "Backend not
// configured" when it has none.
DeviceService deviceServiceOf(const AppContext& context);

} // namespace orvane
