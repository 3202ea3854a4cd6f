#pragma once

#include "core/records/app_notification.h"

#include <QWidget>

#include <optional>

namespace orvane {

// One notification as a card: the type's tile and icon, the title (semi-bold with a dot while unread), up
// to two lines of the body and the relative time. A tap reports `tapped`; dragging it from the end edge
// towards the start edge past 40 % of its width reports `swipedAway` (the other way does nothing).
class NotificationRow final : public QWidget {
    Q_OBJECT
public:
    NotificationRow(AppNotification notification, QString timeText, QWidget* parent = nullptr);

    const AppNotification& notification() const { return m_notification; }
    void setNotification(AppNotification notification);
    void setTimeText(QString timeText);
    void resetSwipe(); // back in place, e.g. after a delete that failed
    qreal swipeOffset() const { return m_offset; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

signals:
    void tapped();
    void swipedAway();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int textWidth(int width) const;
    int bodyLines(int width) const;
    qreal towardsStart() const; // -1 when the start edge is on the left

    AppNotification m_notification;
    QString m_timeText;
    std::optional<QPoint> m_pressPos;
    bool m_dragging = false;
    qreal m_offset = 0;
};

} // namespace orvane
