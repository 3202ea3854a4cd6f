#pragma once

#include <QCoroTask>

namespace orvane::settings {

// What the sync section asks of the sync service: turning cloud sync on and off (both act only for a signed-in
// user, and store the outcome under "setting_cloud_sync_enabled") and the periodic sync's interval.
class CloudSyncControl {
public:
    virtual ~CloudSyncControl() = default;

    virtual bool isSignedIn() const = 0;
    virtual QCoro::Task<> enableCloudSync() = 0;  // stores on, then a full two-way sync and realtime listening
    virtual QCoro::Task<> disableCloudSync() = 0; // stores off, stops realtime, the periodic and instant syncs
    virtual void updateSyncInterval(int seconds) = 0;
};

} // namespace orvane::settings
