#pragma once

#include "core/records/notification_preference.h"
#include "ui/state/async_provider.h"

#include <QTime>

#include <optional>

namespace orvane {

class DatabaseWorker;

namespace settings {

// The notification preference record as the settings section shows it. Each change is made on the shown record
// and written whole (the fields the section does not show go back unchanged); the shown record is replaced only
// once its write has succeeded. It reads the record again whenever the change bus names its table (a sync, another
// window). Loading starts when made.
class NotificationPrefsState final : public AsyncProvider<NotificationPreference> {
    Q_OBJECT
public:
    explicit NotificationPrefsState(DatabaseWorker& store, QObject* parent = nullptr);

    bool isLoading() const { return !state().hasValue(); } // a failing first read leaves the section loading
    const std::optional<NotificationPreference>& record() const { return state().value(); }

    // Fails with the write's failure; the shown record then stays as it was.
    QCoro::Task<> save(NotificationPreference record);

    // "9" opens at 09:00, "7:5" at 07:05; an unreadable part counts 0.
    static QTime parseTime(const QString& text);
    static QString formatTime(const QTime& time); // "07:05"

protected:
    QCoro::Task<NotificationPreference> build() override;

private:
    DatabaseWorker& m_store;
};

} // namespace settings
} // namespace orvane
