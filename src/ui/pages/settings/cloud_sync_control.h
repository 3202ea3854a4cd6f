#pragma once

#include <QCoroTask>
#include <QObject>

namespace orvane::settings {

// What the sync section asks of the sync service: turning cloud sync on and off (both act only for a signed-in
// user, and store the outcome under "setting_cloud_sync_enabled") and the periodic sync's interval.
class CloudSyncControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isSignedIn() const = 0; // false also while no sync service exists
    virtual QCoro::Task<> enableCloudSync() = 0;  // stores on, then a full two-way sync and realtime listening
    virtual QCoro::Task<> disableCloudSync() = 0; // stores off, stops realtime, the periodic and instant syncs
    virtual void updateSyncInterval(int seconds) = 0;

signals:
    void availabilityChanged(); // a sign-in or sign-out, or the sync service came into being
};

} // namespace orvane::settings
