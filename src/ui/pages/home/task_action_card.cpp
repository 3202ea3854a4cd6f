#include "ui/pages/home/task_action_card.h"

#include "ui/components/task_duration_ticker.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/row_control_name.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_texts.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace orvane {
namespace {

// A dot of the status colour.
class StatusDot final : public QWidget {
public:
    StatusDot(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }

private:
    QColor m_color;
};

// Named for screen readers with the card's task ("Start Draft"): every card has the same buttons.
QToolButton* actionButton(const Bi& label, const QIcon& icon, const std::function<void()>& action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf16(label.en));
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(32, 32);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(plainTooltip(t(label)));
    button->setAccessibleName(nameForRow(t(label), parent->accessibleName()));
    QObject::connect(button, &QToolButton::clicked, parent, [action] {
        if (action)
            action();
    });
    return button;
}

} // namespace

QColor TaskActionCard::statusColor(const QString& status)
{
    if (status == QLatin1String("completed"))
        return hueColor(Hue::Green);
    if (status == QLatin1String("running"))
        return hueColor(Hue::Blue);
    if (status == QLatin1String("paused"))
        return hueColor(Hue::Orange);
    return themeColor(ColorRole::Neutral500);
}

TaskActionCard::TaskActionCard(const Clock& clock, const Tasks& task, const QDateTime& fetchedAt,
                               const QColor& textColor, Actions actions, bool isBusy, QWidget* parent)
    : QFrame(parent), m_task(task)
{
    setObjectName(u"taskActionCard"_s);
    setAccessibleName(task.title);
    const bool completed = task.status == QLatin1String("completed");
    const bool running = task.status == QLatin1String("running");
    const bool paused = task.status == QLatin1String("paused");
    const bool pending = task.status == QLatin1String("pending");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(8);
    row->addWidget(new StatusDot(statusColor(task.status), this));

    auto* title = new ElidedLabel(task.title, this);
    title->setObjectName(u"taskTitle"_s);
    QFont font = title->font();
    font.setWeight(running ? QFont::DemiBold : QFont::Normal);
    font.setStrikeOut(completed);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, completed ? themeColor(ColorRole::Neutral500) : textColor);
    title->setPalette(palette);
    row->addWidget(title, 1);

    if (task.actualDurationSeconds) {
        auto* ticker = new TaskDurationTicker(clock, *task.actualDurationSeconds, running, fetchedAt, std::nullopt, this);
        ticker->setObjectName(u"taskTicker"_s);
        row->addWidget(ticker);
    }

    if (isBusy) {
        auto* spinner = new BusySpinner(18, this);
        spinner->setObjectName(u"taskBusy"_s);
        spinner->setColor(themeColor(ColorRole::Accent));
        row->addWidget(spinner);
        return;
    }
    if (running)
        row->addWidget(actionButton(text::kPause, homeIcon(HomeIcon::PauseCircleFilled, hueColor(Hue::Blue), 22), actions.onPause, this));
    else if (paused)
        row->addWidget(
            actionButton(text::kResume, homeIcon(HomeIcon::PlayCircleFilled, hueColor(Hue::Orange), 22), actions.onResume, this));
    else if (pending)
        row->addWidget(actionButton(text::kStart,
                                    homeIcon(HomeIcon::PlayCircleOutline, themeColor(ColorRole::Accent), 22),
                                    actions.onStart, this));
    if (!completed && !task.isLocked)
        row->addWidget(actionButton(text::kComplete,
                                    QIcon(renderIcon(IconName::CheckCircleOutlined, hueColor(Hue::Green), 22, devicePixelRatioF())),
                                    actions.onComplete, this));
}

QToolButton* TaskActionCard::button(const QString& label) const
{
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->toolTip() == plainTooltip(label))
            return button;
    }
    return nullptr;
}

void TaskActionCard::paintEvent(QPaintEvent*)
{
    const bool dark = AppStyle::isDark(*this);
    QColor fill = dark ? withOpacity(themeColor(ColorRole::Ink, dark), m_hovered ? 0.08 : 0.05)
                       : themeColor(m_hovered ? ColorRole::Neutral100 : ColorRole::Card, dark);
    QColor border;
    if (m_task.status == QLatin1String("running"))
        border = withOpacity(hueColor(Hue::Orange), 0.3);
    else
        border = m_hovered ? withOpacity(themeColor(ColorRole::Accent), 0.2) : withOpacity(themeColor(ColorRole::Neutral500), 0.1);
    const qreal width = m_hovered ? 1.5 : 1.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(themeColor(ColorRole::Shadow), dark ? 0.3 : 0.08));
        painter.drawRoundedRect(box.translated(0, 1.5), 10, 10);
    }
    painter.setPen(QPen(border, width));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 10, 10);
}

void TaskActionCard::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    m_hovered = true;
    update();
}

void TaskActionCard::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    m_hovered = false;
    update();
}

} // namespace orvane
