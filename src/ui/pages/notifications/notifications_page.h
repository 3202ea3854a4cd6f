#pragma once

#include "core/records/app_notification.h"
#include "ui/pages/notifications/notifications_context.h"
#include "ui/style/icons.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class Clock;
class IconButton;
class DatabaseWorker;
class VirtualRowList;
class NotificationRow;
class NotificationsModel;
class PageStateView;

// The in-app notifications, newest first (the store's 50 newest), filtered by type; a tap marks one read,
// "Mark All Read" marks every stored one read, swiping a row away deletes it. The title bar's bell pushes
// it; its back button deletes it. A delete that fails puts the row back and says why; a read that fails
// shows an error with Retry. Every read and write is a job on the database worker: the methods below start one
// and return at once. The list is a model whose reloads (also when the notifications table changes) update only
// the rows that changed, so the scroll position and a swipe under way stay put.
class NotificationsPage final : public QWidget {
    Q_OBJECT
public:
    enum class View { Loading, Empty, List, Error };
    struct TypeLook {
        IconName icon;
        QColor color;
    };

    explicit NotificationsPage(NotificationsContext context, QWidget* parent = nullptr);

    void load(); // only the latest load shows
    void setTypeFilter(std::optional<QString> type); // and loads again
    std::optional<QString> typeFilter() const { return m_type; }
    void markAsRead(const QString& id);
    void markAllAsRead();
    void deleteNotification(const QString& id); // what a swipe does

    View view() const { return m_view; }
    const QList<AppNotification>& notifications() const;
    NotificationsModel& model() const { return *m_model; }
    QScrollArea* scrollArea() const { return m_scroll; }
    NotificationRow* rowFor(const QString& id) const;
    bool markAllVisible() const;
    QMenu* openFilterMenu();

    static TypeLook typeLook(const QString& type);
    // Whole minutes, hours or days since `created`, cut towards zero; under a minute (or in the future) "Just now".
    static QString formatTimeAgo(const QDateTime& created, const QDateTime& now);

private:
    QCoro::Task<> loadNotifications(int generation);
    QCoro::Task<> storeRead(QString id);
    QCoro::Task<> storeAllRead();
    QCoro::Task<> storeDeletion(QString id);
    void setView(View view);
    NotificationRow* makeRow(const QModelIndex& index);
    void refreshTimes();
    void refreshMarkAll();
    void retranslate();
    void showFailure(); // the last load's failure, in the language in force

protected:
    void changeEvent(QEvent* event) override;

private:

    DatabaseWorker& m_store;
    const Clock& m_clock;
    int m_generation = 0;
    std::optional<QString> m_type;
    NotificationsModel* m_model;
    View m_view = View::Loading;
    std::optional<QString> m_failure;
    IconButton* m_back;
    QLabel* m_title;
    IconButton* m_markAll;
    IconButton* m_filter;
    PageStateView* m_stack;
    QScrollArea* m_scroll;
    VirtualRowList* m_rows;
    QLabel* m_emptyText;
    QLabel* m_errorText;
};

} // namespace orvane
