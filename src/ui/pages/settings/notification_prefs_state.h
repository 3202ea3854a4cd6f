#pragma once

#include "core/records/notification_preference.h"

#include <QCoroTask>
#include <QObject>
#include <QTime>

#include <optional>

namespace orvane {

class DatabaseWorker;

namespace settings {

// The notification preference record as the settings section shows it. Each change is made on the shown record
// and written whole (the fields the section does not show go back unchanged); the shown record is replaced only
// once its write has succeeded.
class NotificationPrefsState final : public QObject {
    Q_OBJECT
public:
    explicit NotificationPrefsState(DatabaseWorker& store, QObject* parent = nullptr);

    QCoro::Task<> load(); // a failing read leaves the section loading
    bool isLoading() const { return !m_record; }
    const std::optional<NotificationPreference>& record() const { return m_record; }

    // Fails with the write's failure; the shown record then stays as it was.
    QCoro::Task<> save(NotificationPreference record);

    // "9" opens at 09:00, "7:5" at 07:05; an unreadable part counts 0.
    static QTime parseTime(const QString& text);
    static QString formatTime(const QTime& time); // "07:05"

signals:
    void changed();

private:
    DatabaseWorker& m_store;
    std::optional<NotificationPreference> m_record;
};

} // namespace settings
} // namespace orvane
