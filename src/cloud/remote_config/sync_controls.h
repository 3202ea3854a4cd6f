#pragma once

namespace orvane {

// What the remote configuration steers of the sync service: maintenance mode and the forced interval.
// Start-up connects the sync service through it once that exists.
class SyncControls {
public:
    virtual ~SyncControls() = default;

    virtual void overrideSyncInterval(int seconds) = 0;
    virtual bool maintenancePaused() const = 0;
    virtual void setMaintenancePaused(bool paused) = 0;
    virtual void startRealtimeSync() = 0;
    virtual void stopRealtimeSync() = 0;
    virtual void syncNow() = 0; // a full sync, started without waiting
};

} // namespace orvane
