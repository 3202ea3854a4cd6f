#pragma once

#include "ui/kit/icon_button.h"

#include <QCoro/QCoroTask>

namespace orvane {

class DatabaseWorker;

// The title bar's bell: an icon button with the unread count on a red badge at its top right ("1" to "9",
// "9+" from 10, no badge at 0). The count is read when the bell is made, whenever the notifications table
// changes, and by reload(); a read that fails keeps the count it had.
class NotificationBell final : public IconButton {
    Q_OBJECT
public:
    explicit NotificationBell(DatabaseWorker& store, QWidget* parent = nullptr);

    void reload(); // starts a read; only the latest read shows
    qint64 unreadCount() const { return m_count; }
    static QString badgeText(qint64 count); // empty when no badge is shown

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(int generation);

    DatabaseWorker& m_store;
    qint64 m_count = 0;
    int m_generation = 0;
};

} // namespace orvane
