#include "ui/shell/notification_bell.h"

#include "core/failure_log.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/queries/notifications_query.h"
#include "ui/shell/title_bar_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace orvane {

NotificationBell::NotificationBell(DatabaseWorker& store, QWidget* parent)
    : IconButton(IconName::NotificationsOutlined, 16, t(text::kNotificationsBell), parent), m_store(store)
{
    setObjectName(u"notificationBell"_s);
    connect(&store.bus(), &ChangeBus::tableChanged, this, [this](const QString& table) {
        if (table == u"notifications"_s)
            reload();
    });
    reload();
}

QString NotificationBell::badgeText(qint64 count)
{
    if (count <= 0)
        return {};
    return count >= 10 ? u"9+"_s : QString::number(count);
}

void NotificationBell::reload()
{
    spawn(load(++m_generation), u"notification_bell"_s);
}

QCoro::Task<> NotificationBell::load(int generation)
{
    QPointer<NotificationBell> self(this);
    qint64 count = 0;
    try {
        NotificationsQuestion question{std::nullopt, false};
        count = (co_await m_store.run(std::move(question))).unread;
    } catch (const std::exception& e) {
        logWorkFailure(u"Unread notification count could not be read"_s, u"system"_s, e);
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    m_count = count;
    setAccessibleDescription(badgeText(m_count));
    update();
}

void NotificationBell::paintEvent(QPaintEvent* event)
{
    IconButton::paintEvent(event);
    const QString badge = badgeText(m_count);
    if (badge.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(width() - 6 - 14, 6, 14, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(ColorRole::Badge));
    painter.drawEllipse(circle);
    QFont font = textStyleFont(painter.font(), TextStyle::Micro);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(themeColor(ColorRole::OnAccent));
    painter.drawText(circle, Qt::AlignCenter, badge);
}

} // namespace orvane
