#include "ui/pages/notifications/notifications_page.h"

#include "core/app_log_service.h"
#include "core/change_bus.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/commands/notification_commands.h"
#include "store/queries/notifications_query.h"
#include "ui/kit/centred_column.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/notifications/notification_row.h"
#include "ui/pages/notifications/notifications_model.h"
#include "ui/pages/notifications/notifications_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"
#include "ui/text/user_error_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct TypeFilterEntry {
    std::optional<QString> type;
    Bi label;
};

const TypeFilterEntry kTypeFilters[] = {
    {std::nullopt, text::kNotificationFilterAll},
    {u"daily_summary"_s, text::kDailySummary},
    {u"goal_achieved"_s, text::kGoalAchieved},
    {u"focus_reminder"_s, text::kFocusReminder},
};

} // namespace

NotificationsPage::NotificationsPage(NotificationsContext context, QWidget* parent)
    : QWidget(parent), m_store(context.store), m_clock(context.clock), m_model(new NotificationsModel(this))
{
    setObjectName(u"notificationsPage"_s);
    setAttribute(Qt::WA_StyledBackground);

    m_back = new IconButton(IconName::ArrowBack, 20, QString(), this);
    m_back->setObjectName(u"notificationsBack"_s);
    connect(m_back, &QToolButton::clicked, this, &QObject::deleteLater);
    m_title = new QLabel(this);
    setTextStyle(*m_title, TextStyle::Heading);
    m_markAll = new IconButton(IconName::DoneAll, 20, QString(), this);
    m_markAll->setObjectName(u"markAllRead"_s);
    connect(m_markAll, &QToolButton::clicked, this, &NotificationsPage::markAllAsRead);
    m_filter = new IconButton(IconName::FilterList, 20, QString(), this);
    m_filter->setObjectName(u"notificationFilter"_s);
    connect(m_filter, &QToolButton::clicked, this, &NotificationsPage::openFilterMenu);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 8);
    header->addWidget(m_back);
    header->addSpacing(4);
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_markAll);
    header->addWidget(m_filter);

    m_stack = new PageStateView(this);

    auto* emptyIcon = new QLabel;
    followTheme(*emptyIcon, [emptyIcon] {
        emptyIcon->setPixmap(renderIcon(IconName::NotificationsOutlined, withOpacity(themeColor(ColorRole::TextPrimary), 0.3),
                                        64, emptyIcon->devicePixelRatioF()));
    });
    m_emptyText = new QLabel;
    m_emptyText->setObjectName(u"noNotifications"_s);
    setTextStyle(*m_emptyText, TextStyle::Lead);
    m_stack->setEmptyView(centredColumn({emptyIcon, m_emptyText}, m_stack));

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* listHost = new QWidget;
    auto* list = new QVBoxLayout(listHost);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(8);
    m_rows = new VirtualRowList(*m_model, [this](int row, QWidget* parent) {
        QWidget* widget = makeRow(m_model->index(row));
        widget->setParent(parent);
        return widget;
    }, listHost);
    m_rows->setUpdateHook([this](QWidget* row, int index) {
        static_cast<NotificationRow*>(row)->setNotification(m_model->rowAt(index));
    });
    m_rows->setSpacing(8);
    m_rows->growInside(m_scroll);
    list->addWidget(m_rows);
    list->addStretch(1);
    m_scroll->setWidget(listHost);
    m_stack->setDataView(m_scroll);

    m_errorText = m_stack->errorText();
    m_errorText->setObjectName(u"notificationsError"_s);
    m_stack->retryButton()->setObjectName(u"notificationsRetry"_s);
    connect(m_stack, &PageStateView::retryRequested, this, &NotificationsPage::load);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_stack, 1);

    connect(&m_store.bus(), &ChangeBus::tableChanged, this, [this](const QString& table) {
        if (table == u"notifications"_s)
            load();
    });
    retranslate();
    load();
}

const QList<AppNotification>& NotificationsPage::notifications() const
{
    return m_model->rows();
}

NotificationsPage::TypeLook NotificationsPage::typeLook(const QString& type)
{
    if (type == u"daily_summary"_s)
        return {IconName::Summary, themeColor(ColorRole::Accent)};
    if (type == u"goal_achieved"_s)
        return {IconName::Trophy, hueColor(Hue::Green)};
    if (type == u"focus_reminder"_s)
        return {IconName::Timer, hueColor(Hue::Orange)};
    return {IconName::Notifications, themeColor(ColorRole::Neutral500)};
}

QString NotificationsPage::formatTimeAgo(const QDateTime& created, const QDateTime& now)
{
    const qint64 seconds = created.secsTo(now);
    if (seconds < 60)
        return t(text::kJustNow);
    if (seconds < 3600)
        return text::minutesAgo(seconds / 60);
    if (seconds < 86400)
        return text::hoursAgo(seconds / 3600);
    return text::daysAgo(seconds / 86400);
}

void NotificationsPage::load()
{
    if (m_view != View::List) // a shown list stays while it reloads
        setView(View::Loading);
    spawn(loadNotifications(++m_generation), u"notifications_load"_s);
}

QCoro::Task<> NotificationsPage::loadNotifications(int generation)
{
    QPointer<NotificationsPage> self(this);
    QList<AppNotification> loaded;
    std::optional<QString> failure;
    QString told;
    try {
        NotificationsQuestion question{m_type};
        loaded = (co_await m_store.run(std::move(question))).notifications;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        told = userErrorText(e);
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        AppLogService::logSystem(u"Notifications could not be read"_s, {{u"error"_s, *failure}});
        m_model->setRows({});
        m_failure = std::move(told);
        setView(View::Error);
        showFailure();
        co_return;
    }
    m_model->setRows(std::move(loaded));
    refreshTimes();
    setView(m_model->rowCount() == 0 ? View::Empty : View::List);
}

void NotificationsPage::setTypeFilter(std::optional<QString> type)
{
    m_type = std::move(type);
    load();
}

void NotificationsPage::markAsRead(const QString& id)
{
    const int row = m_model->rowOf(id);
    if (row < 0 || m_model->rowAt(row).isRead)
        return;
    spawn(storeRead(id), u"notification_read"_s);
}

QCoro::Task<> NotificationsPage::storeRead(QString id)
{
    QPointer<NotificationsPage> self(this);
    try {
        commands::MarkNotificationRead command{id};
        co_await m_store.run(std::move(command));
    } catch (const std::exception& e) {
        SnackBar::error(self, t(text::kMarkReadFailed), e, u"Notification could not be marked read"_s);
        co_return;
    }
    if (!self)
        co_return;
    const int row = m_model->rowOf(id);
    if (row < 0)
        co_return;
    AppNotification read = m_model->rowAt(row);
    read.isRead = true;
    m_model->replaceRow(row, std::move(read));
    refreshMarkAll();
}

void NotificationsPage::markAllAsRead()
{
    spawn(storeAllRead(), u"notifications_read"_s);
}

QCoro::Task<> NotificationsPage::storeAllRead()
{
    QPointer<NotificationsPage> self(this);
    try {
        co_await m_store.run(commands::MarkAllNotificationsRead{});
    } catch (const std::exception& e) {
        SnackBar::error(self, t(text::kMarkReadFailed), e, u"Notifications could not be marked read"_s);
        co_return;
    }
    if (!self)
        co_return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        AppNotification read = m_model->rowAt(row);
        read.isRead = true;
        m_model->replaceRow(row, std::move(read));
    }
    refreshMarkAll();
}

void NotificationsPage::deleteNotification(const QString& id)
{
    if (NotificationRow* row = rowFor(id))
        row->hide(); // leaves the view at once; comes back if the store refuses
    spawn(storeDeletion(id), u"notification_delete"_s);
}

QCoro::Task<> NotificationsPage::storeDeletion(QString id)
{
    QPointer<NotificationsPage> self(this);
    std::exception_ptr failure;
    try {
        commands::DeleteNotification command{id};
        co_await m_store.run(std::move(command));
    } catch (...) {
        failure = std::current_exception();
    }
    NotificationRow* row = self ? rowFor(id) : nullptr;
    if (failure) {
        if (row) {
            row->resetSwipe();
            row->show();
        }
        SnackBar::error(self, t(text::kNotificationDeleteFailed), failure, u"Notification could not be deleted"_s);
        co_return;
    }
    if (!self)
        co_return;
    QList<AppNotification> left = m_model->rows();
    left.removeIf([&](const AppNotification& n) { return n.id == id; });
    m_model->setRows(std::move(left));
    refreshMarkAll();
    if (m_model->rowCount() == 0)
        setView(View::Empty);
}

NotificationRow* NotificationsPage::rowFor(const QString& id) const
{
    const int row = m_model->rowOf(id);
    return row < 0 ? nullptr : static_cast<NotificationRow*>(m_rows->widgetAt(row));
}

bool NotificationsPage::markAllVisible() const
{
    return !m_markAll->isHidden();
}

QMenu* NotificationsPage::openFilterMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TypeFilterEntry& entry : kTypeFilters) {
        QAction* action = menu->addAction(t(entry.label));
        connect(action, &QAction::triggered, this, [this, type = entry.type] { setTypeFilter(type); });
    }
    menu->popup(m_filter->mapToGlobal(QPoint(0, m_filter->height())));
    return menu;
}

void NotificationsPage::setView(View view)
{
    m_view = view;
    switch (view) {
    case View::Loading: m_stack->showLoading(); break;
    case View::Empty: m_stack->showEmpty(); break;
    case View::List: m_stack->showData(); break;
    case View::Error: break; // shown with its text where the failure is known
    }
    refreshMarkAll();
}

NotificationRow* NotificationsPage::makeRow(const QModelIndex& index)
{
    const AppNotification& notification = m_model->rowAt(index.row());
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    auto* row = new NotificationRow(notification, formatTimeAgo(notification.createdAt, now));
    const QString id = notification.id.value_or(QString());
    connect(row, &NotificationRow::tapped, this, [this, id] { markAsRead(id); });
    connect(row, &NotificationRow::swipedAway, this, [this, id] { deleteNotification(id); });
    return row;
}

// Rows that stayed through a reload keep their widget: their "x minutes ago" moves on here.
void NotificationsPage::refreshTimes()
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (auto* widget = static_cast<NotificationRow*>(m_rows->widgetAt(row)))
            widget->setTimeText(formatTimeAgo(m_model->rowAt(row).createdAt, now));
    }
}

void NotificationsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void NotificationsPage::retranslate()
{
    m_back->setToolTipText(t(text::kBack));
    m_title->setText(t(text::kNotificationsTitle));
    m_scroll->setAccessibleName(m_title->text()); // its rows take no keys: the list itself does, which scroll it
    m_markAll->setToolTipText(t(text::kMarkAllRead));
    m_filter->setToolTipText(t(text::kFilter));
    m_emptyText->setText(t(text::kNoNotifications));
    if (m_view == View::Error)
        showFailure();
    refreshTimes();
}

void NotificationsPage::showFailure()
{
    m_stack->showError(t(text::kNotificationsLoadFailed) + u"\n"_s + m_failure.value_or(QString()));
}

void NotificationsPage::refreshMarkAll()
{
    const bool anyUnread = std::any_of(m_model->rows().begin(), m_model->rows().end(),
                                       [](const AppNotification& n) { return !n.isRead; });
    m_markAll->setVisible(m_view == View::List && anyUnread);
}

} // namespace orvane
