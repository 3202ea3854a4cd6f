#include "analysis/notification_service.h"

#include "core/clock.h"
#include "platform/system_notifier.h"
#include "store/bound_store.h"
#include "store/queries/notifications_query.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace orvane {

NotificationService::NotificationService(DatabaseWorker& store, const Clock& clock, SystemNotifier* notifier)
    : m_store(store), m_clock(clock), m_notifier(notifier)
{
}

void NotificationService::init()
{
    if (m_initialized)
        return;
    try {
        if (!m_notifier)
            throw std::runtime_error("no desktop notification service");
        m_notifier->initialize([](const QString& payload) { qInfo().noquote() << "Notification tapped: " + payload; });
        m_initialized = true;
        qInfo() << "NotificationService initialized (linux)";
    } catch (const std::exception& e) {
        qInfo().noquote() << u"NotificationService init failed: "_s + QString::fromUtf8(e.what());
    }
}

QCoro::Task<NotificationPreference> NotificationService::getPreferences()
{
    NotificationPreferencesQuestion question;
    co_return (co_await m_store.run(question)).preferences;
}

DataGeneration::Stamp NotificationService::dataOfNow() const
{
    return m_store.dataGeneration().stamp();
}

QCoro::Task<> NotificationService::showNotification(QString title, QString body, QString type,
                                                    DataGeneration::Stamp madeFor)
{
    AppNotification notification;
    notification.type = type;
    notification.title = title;
    notification.body = body;
    notification.createdAt = m_clock.now();
    auto job = [notification](SqliteService& store) {
        if (store.notifications().getPreferences().isInDndPeriod(notification.createdAt))
            return false;
        store.notifications().insertNotification(notification);
        return true;
    };
    const BoundStore store(m_store, std::move(madeFor), u"notification"_s);
    const bool stored = co_await store.run(std::move(job));
    if (!stored) {
        qInfo() << "NotificationService: DND active, skipping notification";
        co_return;
    }
    if (!m_initialized)
        co_return;
    try {
        m_notifier->show(++m_counter, title, body);
    } catch (const std::exception& e) {
        throw DesktopNotificationError(e.what());
    }
}

} // namespace orvane
