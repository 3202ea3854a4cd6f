#include "ui/pages/settings/notification_prefs_state.h"

#include "core/failure_log.h"
#include "store/database_worker.h"
#include "store/commands/notification_commands.h"
#include "store/queries/notifications_query.h"

#include <QPointer>

namespace orvane::settings {

using namespace Qt::StringLiterals;

NotificationPrefsState::NotificationPrefsState(DatabaseWorker& store, QObject* parent)
    : AsyncProvider(parent), m_store(store)
{
    listenToTables(store.bus(), {u"notification_preferences"_s});
    invalidate();
}

QCoro::Task<NotificationPreference> NotificationPrefsState::build()
{
    try {
        co_return (co_await m_store.run(NotificationPreferencesQuestion{})).preferences;
    } catch (const std::exception& e) {
        logWorkFailure(u"Notification preferences could not be read"_s, u"system"_s, e);
        throw;
    }
}

QCoro::Task<> NotificationPrefsState::save(NotificationPreference record)
{
    QPointer self(this);
    commands::SaveNotificationPreferences command{record};
    co_await m_store.run(std::move(command));
    if (self)
        publish(std::move(record)); // shown at once; the bus then reads it back once
}

QTime NotificationPrefsState::parseTime(const QString& text)
{
    const QStringList parts = text.split(u':');
    const int hour = parts.value(0).toInt();
    const int minute = parts.value(1).toInt();
    const QTime time(hour, minute);
    return time.isValid() ? time : QTime(0, 0);
}

QString NotificationPrefsState::formatTime(const QTime& time)
{
    return time.toString(u"HH:mm"_s);
}

} // namespace orvane::settings
