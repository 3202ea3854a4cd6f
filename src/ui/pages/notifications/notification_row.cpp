#include "ui/pages/notifications/notification_row.h"

#include "ui/pages/notifications/notifications_page.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace orvane {
namespace {

constexpr int kPad = 14;
constexpr int kTile = 36;
constexpr int kTextLeft = kPad + kTile + 12;
constexpr int kRowDot = 8;
constexpr qreal kRadius = 12;
constexpr int kDragThreshold = 8;

QFont sized(const QFont& font, TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont styled = textStyleFont(font, style);
    styled.setWeight(weight);
    return styled;
}

// Lays the text out in at most `maxLines` lines of `width`, the last one cut with an ellipsis.
QStringList wrapLines(const QString& text, const QFont& font, int width, int maxLines)
{
    QStringList lines;
    QString flat = text;
    flat.replace(u'\n', u' ');
    QTextLayout layout(flat, font);
    layout.beginLayout();
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (i == maxLines - 1) {
            lines << QFontMetrics(font).elidedText(flat.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

NotificationRow::NotificationRow(AppNotification notification, QString timeText, QWidget* parent)
    : QWidget(parent), m_notification(std::move(notification)), m_timeText(std::move(timeText))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_notification.title);
    setAccessibleDescription(m_notification.body);
}

void NotificationRow::setNotification(AppNotification notification)
{
    m_notification = std::move(notification);
    setAccessibleName(m_notification.title);
    setAccessibleDescription(m_notification.body);
    updateGeometry(); // the body may now take another number of lines
    update();
}

void NotificationRow::setTimeText(QString timeText)
{
    if (timeText == m_timeText)
        return;
    m_timeText = std::move(timeText);
    update();
}

void NotificationRow::resetSwipe()
{
    m_offset = 0;
    m_dragging = false;
    m_pressPos.reset();
    update();
}

int NotificationRow::textWidth(int width) const
{
    return qMax(40, width - kTextLeft - kPad);
}

int NotificationRow::bodyLines(int width) const
{
    if (m_notification.body.isEmpty())
        return 0;
    return static_cast<int>(wrapLines(m_notification.body, sized(font(), TextStyle::Label), textWidth(width), 2).size());
}

int NotificationRow::heightForWidth(int width) const
{
    const int title = QFontMetrics(sized(font(), TextStyle::Body)).height();
    const int body = QFontMetrics(sized(font(), TextStyle::Label)).lineSpacing() * bodyLines(width);
    const int time = QFontMetrics(sized(font(), TextStyle::Small)).height();
    return qMax(kPad * 2 + kTile, kPad + title + 4 + body + 4 + time + kPad);
}

qreal NotificationRow::towardsStart() const
{
    return layoutDirection() == Qt::RightToLeft ? 1 : -1;
}

void NotificationRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppStyle::isDark(*this);
    const NotificationsPage::TypeLook look = NotificationsPage::typeLook(m_notification.type);
    const QColor red = hueColor(Hue::Red);

    if (m_offset != 0) {
        QColor behind = red;
        behind.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(behind);
        painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
        const int x = towardsStart() < 0 ? width() - 20 - 20 : 20;
        painter.drawPixmap(x, (height() - 20) / 2, renderIcon(IconName::Delete, red, 20, devicePixelRatioF()));
    }

    painter.translate(m_offset, 0);
    const bool unread = !m_notification.isRead;
    const QColor fill = themeColor(unread ? ColorRole::UnreadFill : ColorRole::CardRaised, dark);
    QColor border = look.color;
    border.setAlphaF(0.3);
    if (!unread)
        border = withOpacity(themeColor(ColorRole::Ink, dark), (dark ? 0x1A : 0x14) / 255.0);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    QColor tile = look.color;
    tile.setAlphaF(0.15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(kPad, kPad, kTile, kTile), 10, 10);
    painter.drawPixmap(kPad + (kTile - 18) / 2, kPad + (kTile - 18) / 2,
                       renderIcon(look.icon, look.color, 18, devicePixelRatioF()));

    const QColor text = palette().color(QPalette::WindowText);
    const int available = textWidth(width());
    int y = kPad;
    const QFont titleFont = sized(font(), TextStyle::Body, unread ? QFont::DemiBold : QFont::Normal);
    const QFontMetrics titleMetrics(titleFont);
    const int titleRoom = available - (unread ? kRowDot + 8 : 0);
    const QString title = titleMetrics.elidedText(QString(m_notification.title).replace(u'\n', u' '), Qt::ElideRight, titleRoom);
    painter.setFont(titleFont);
    painter.setPen(text);
    painter.drawText(QRect(kTextLeft, y, titleRoom, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (unread) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.color);
        const int dotX = kTextLeft + titleMetrics.horizontalAdvance(title) + 8;
        painter.drawEllipse(QRectF(dotX, y + (titleMetrics.height() - kRowDot) / 2.0, kRowDot, kRowDot));
    }
    y += titleMetrics.height() + 4;

    const QFont bodyFont = sized(font(), TextStyle::Label);
    const QFontMetrics bodyMetrics(bodyFont);
    QColor bodyColor = text;
    bodyColor.setAlphaF(0.75);
    painter.setFont(bodyFont);
    painter.setPen(bodyColor);
    for (const QString& line : wrapLines(m_notification.body, bodyFont, available, 2)) {
        painter.drawText(QRect(kTextLeft, y, available, bodyMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += bodyMetrics.lineSpacing();
    }
    y += 4;

    const QFont timeFont = sized(font(), TextStyle::Small);
    QColor faint = text;
    faint.setAlphaF(0.5);
    painter.setFont(timeFont);
    painter.setPen(faint);
    painter.drawText(QRect(kTextLeft, y, available, QFontMetrics(timeFont).height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_timeText);
}

void NotificationRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
}

void NotificationRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPos)
        return;
    const int dx = event->position().toPoint().x() - m_pressPos->x();
    if (!m_dragging && qAbs(dx) < kDragThreshold)
        return;
    m_dragging = true;
    // Only towards the start edge.
    m_offset = towardsStart() < 0 ? qMin(0, dx) : qMax(0, dx);
    update();
}

void NotificationRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressPos || event->button() != Qt::LeftButton)
        return;
    const bool dragged = m_dragging;
    m_pressPos.reset();
    m_dragging = false;
    if (!dragged) {
        if (rect().contains(event->position().toPoint()))
            emit tapped();
        return;
    }
    if (qAbs(m_offset) > width() * 0.4) {
        emit swipedAway();
        return;
    }
    resetSwipe();
}

} // namespace orvane
