#include "ui/pages/settings/notification_prefs_state.h"

#include "core/app_log_service.h"
#include "store/sqlite_service.h"

namespace orvane::settings {

using namespace Qt::StringLiterals;

NotificationPrefsState::NotificationPrefsState(SqliteService& store, QObject* parent)
    : QObject(parent), m_store(store)
{
}

void NotificationPrefsState::load()
{
    try {
        m_record = m_store.getNotificationPreferences();
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Notification preferences could not be read"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
    emit changed();
}

void NotificationPrefsState::save(const NotificationPreference& record)
{
    m_store.updateNotificationPreferences(record);
    m_record = record;
    emit changed();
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
