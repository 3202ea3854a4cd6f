#pragma once

#include "core/records/app_notification.h"
#include "core/records/notification_preference.h"
#include "store/repositories/store_repository.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// In-app notifications and their preferences (local tables).
class NotificationRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    AppNotification insertNotification(const AppNotification& notification);
    QList<AppNotification> getAllNotifications(const std::optional<QString>& type = {});
    void markAsRead(const QString& id);
    void markAllAsRead();
    void deleteNotification(const QString& id);
    qint64 getUnreadCount();
    NotificationPreference getPreferences();
    void updatePreferences(const NotificationPreference& preferences);
};

} // namespace orvane
