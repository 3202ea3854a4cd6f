#pragma once

#include "core/data_generation.h"
#include "core/records/notification_preference.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <stdexcept>

namespace orvane {

class Clock;
class DatabaseWorker;
class SystemNotifier;

// The in-app notification was stored, but showing it on the desktop failed.
class DesktopNotificationError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises the system's notifications: each is stored in the in-app list and then shown on the desktop, unless
// do-not-disturb is in force (then it is dropped). Without a desktop notification service (none given, or its
// initialisation failed) notifications are stored only.
class NotificationService final {
public:
    NotificationService(DatabaseWorker& store, const Clock& clock, SystemNotifier* notifier);

    void init(); // once; never throws
    bool isInitialized() const { return m_initialized; }

    // Throws when storing fails; DesktopNotificationError when the desktop notification fails after the in-app
    // one was stored. The do-not-disturb check and the storing are one job. A notification belongs to the local
    // data it was made for (`madeFor`: the generation its text was read in, or its listener started in) and is
    // refused (PastGenerationError) once that data is cleared.
    QCoro::Task<> showNotification(QString title, QString body, QString type, DataGeneration::Stamp madeFor);
    // The generation of the local data of now, for notifications made from now on.
    DataGeneration::Stamp dataOfNow() const;
    QCoro::Task<NotificationPreference> getPreferences();

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
    SystemNotifier* m_notifier;
    bool m_initialized = false;
    int m_counter = 1;
};

} // namespace orvane
