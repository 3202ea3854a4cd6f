#pragma once

#include "cloud/devices/device_service.h"

#include <QString>

#include <functional>

namespace orvane {

class AppContext;
class BackendClient;
class Clock;
class DatabaseWorker;
class SyncService;

// What the devices section and the login history need from the running application: services start-up sets
// later are read when used, and answer null until they exist.
struct DevicesContext {
    DatabaseWorker& store;
    const Clock& clock;
    QString thisDeviceId;
    std::function<BackendClient*()> backend;
    std::function<SyncService*()> sync;

    static DevicesContext from(AppContext& app);

    // The device registry of the hosted backend signed in to; std::runtime_error "Backend not configured" when
    // there is none.
    DeviceService deviceService() const;
};

} // namespace orvane
