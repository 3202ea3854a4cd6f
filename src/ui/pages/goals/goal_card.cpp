#include "ui/pages/goals/goal_card.h"

#include "ui/kit/choosable.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/pill.h"
#include "ui/kit/ring_painter.h"
#include "ui/kit/row_control_name.h"
#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goal_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/style/icons.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

void showGoalDirection(Pill& badge, const Goal& goal)
{
    badge.setText(goal.isIncrease() ? u"≥"_s : u"≤"_s);
    badge.setColor(goal.isIncrease() ? goals::increaseColor() : goals::decreaseColor());
}

} // namespace

GoalRing::GoalRing(double progress, bool achieved, int size, QWidget* parent)
    : QWidget(parent), m_progress(progress), m_achieved(achieved)
{
    setFixedSize(size, size);
}

void GoalRing::setProgress(double progress, bool achieved)
{
    if (progress == m_progress && achieved == m_achieved)
        return;
    m_progress = progress;
    m_achieved = achieved;
    update();
}

QString GoalRing::centreText() const
{
    return m_achieved ? QString() : QString::number(static_cast<qint64>(m_progress * 100)) + u"%"_s;
}

void GoalRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = goals::progressColor(m_progress, m_achieved);
    QColor track = palette().color(QPalette::WindowText);
    track.setAlphaF(0.1);
    RingPainter ring{.stroke = 4, .inset = 1, .track = track, .color = color};
    ring.paint(painter, QRectF(rect()), std::clamp(m_progress, 0.0, 1.0));
    if (m_achieved) {
        const int icon = width() / 2;
        painter.drawPixmap(QRect((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                           renderIcon(IconName::CheckCircle, color, icon, devicePixelRatioF()));
        return;
    }
    QFont f = font();
    f.setPixelSize(std::max(9, width() / 4));
    f.setWeight(QFont::Bold);
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter, centreText());
}

QuickLogInput::QuickLogInput(qint64 maximum, const QString& goal, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto stepButton = [&](int step) {
        auto* button = new QPushButton((step > 0 ? u"+"_s : QString()) + QString::number(step), this);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(28);
        button->setObjectName(u"quickLogStep"_s);
        setTextStyle(*button, TextStyle::Caption);
        connect(button, &QPushButton::clicked, this, [this, step] { adjust(step); });
        m_steps.append(button);
        return button;
    };
    row->addWidget(stepButton(-30));
    row->addWidget(stepButton(-15));
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"quickLogField"_s);
    m_field->setAlignment(Qt::AlignCenter);
    // Any whole number can be typed: one above the maximum is refused with the reason, not kept from the field.
    m_field->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_field));
    m_field->setFixedHeight(28);
    m_field->setMinimumWidth(48);
    connect(m_field, &QLineEdit::returnPressed, this, &QuickLogInput::submit);
    row->addWidget(m_field, 1);
    row->addWidget(stepButton(15));
    row->addWidget(stepButton(30));
    m_submit = new QPushButton(this);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setFixedSize(28, 28);
    m_submit->setObjectName(u"quickLogSubmit"_s);
    connect(m_submit, &QPushButton::clicked, this, &QuickLogInput::submit);
    row->addWidget(m_submit);
    setGoal(maximum, goal);
}

void QuickLogInput::setGoal(qint64 maximum, const QString& goal)
{
    m_maximum = maximum;
    for (QPushButton* step : std::as_const(m_steps))
        step->setAccessibleName(nameForRow(step->text(), goal));
    m_field->setPlaceholderText(t(text::kMinutesHint));
    m_field->setAccessibleName(nameForRow(t(text::kLogMinutes), goal));
    m_submit->setAccessibleName(nameForRow(t(text::kLogMinutes), goal));
    m_submit->setToolTip(t(text::kLogMinutes));
    m_submit->setIcon(QIcon(renderIcon(IconName::CheckCircle, themeColor(ColorRole::OnAccent), 16, devicePixelRatioF())));
}

QPushButton* QuickLogInput::stepButton(int step) const
{
    const int index = step == -30 ? 0 : step == -15 ? 1 : step == 15 ? 2 : 3;
    return m_steps.value(index);
}

void QuickLogInput::adjust(int step)
{
    const qint64 value = goals::steppedMinutes(m_field->text().toLongLong(), step, m_maximum);
    m_field->setText(value < 1 ? QString() : QString::number(value));
    m_field->setCursorPosition(static_cast<int>(m_field->text().size()));
}

void QuickLogInput::submit()
{
    const std::optional<qint64> minutes = goals::typedMinutes(m_field->text());
    if (!minutes)
        return;
    emit logged(*minutes);
}

QWidget* figureTile(std::optional<IconName> icon, const QString& value, const QString& label, const QColor& color,
                    QWidget* parent, QLabel** valueLabel)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(u"goalFigure"_s);
    tile->setStyleSheet(u"#goalFigure { background: %1; border-radius: 12px; }"_s.arg(cssRgba(withOpacity(color, 0.1))));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(8, 10, 8, 10);
    layout->setSpacing(3);
    if (icon) {
        auto* glyph = new QLabel(tile);
        glyph->setPixmap(renderIconPixmap(*icon, color, 22));
        glyph->setAlignment(Qt::AlignCenter);
        layout->addWidget(glyph);
    }
    auto* number = new QLabel(value, tile);
    number->setAlignment(Qt::AlignCenter);
    setTextStyle(*number, TextStyle::Heading);
    setTextColor(*number, color);
    auto* caption = new QLabel(label, tile);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    setTextStyle(*caption, TextStyle::Small);
    setTone(*caption, ColorRole::TextMuted);
    layout->addWidget(number);
    layout->addWidget(caption);
    if (valueLabel)
        *valueLabel = number;
    return tile;
}

Pill* directionBadge(const Goal& goal, QWidget* parent)
{
    auto* badge = new Pill(QString(), QColor(), parent);
    showGoalDirection(*badge, goal);
    return badge;
}

GoalCard::GoalCard(const Goal& goal, std::optional<GoalEvaluation> evaluation, bool withQuickLog, QWidget* parent)
    : QFrame(parent), m_withQuickLog(withQuickLog)
{
    setObjectName(u"goalCard"_s);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    m_ring = new GoalRing(0.0, false, 48, this);
    row->addWidget(m_ring, 0, Qt::AlignTop);

    m_column = new QVBoxLayout;
    m_column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_badge = directionBadge(goal, this);
    top->addWidget(m_badge);
    m_title = new ElidedLabel(goal.title, this);
    m_title->setWholeTextTooltip(true);
    setTextStyle(*m_title, TextStyle::Strong);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    top->addWidget(m_title, 1);
    const QColor orange = goals::decreaseColor();
    m_streak = new QFrame(this);
    m_streak->setObjectName(u"goalStreak"_s);
    auto* streakRow = new QHBoxLayout(m_streak);
    streakRow->setContentsMargins(6, 2, 8, 2);
    streakRow->setSpacing(2);
    auto* flame = new QLabel(m_streak);
    flame->setPixmap(renderIconPixmap(IconName::Whatshot, orange, 14));
    m_streakCount = new QLabel(m_streak);
    setTextStyle(*m_streakCount, TextStyle::CaptionStrong);
    setTextColor(*m_streakCount, orange);
    streakRow->addWidget(flame);
    streakRow->addWidget(m_streakCount);
    top->addWidget(m_streak);
    m_column->addLayout(top);
    m_line = new QLabel(this);
    m_line->setTextFormat(Qt::PlainText);
    setTextStyle(*m_line, TextStyle::Caption);
    setTone(*m_line, ColorRole::TextMuted);
    m_column->addWidget(m_line);
    row->addLayout(m_column, 1);
    setGoal(goal, evaluation);
}

void GoalCard::setGoal(const Goal& goal, std::optional<GoalEvaluation> evaluation)
{
    m_goal = goal;
    setAccessibleName(goal.title);
    offerChoice(*this, QAccessible::ListItem, [this] { emit tapped(); },
                {{t(text::kDeleteGoal), [this] { emit deleteRequested(); }}});
    const double progress = evaluation ? evaluation->progress : 0.0;
    const bool achieved = evaluation && evaluation->achieved;
    const qint64 current = evaluation ? evaluation->actualMinutes : 0;
    m_ring->setProgress(progress, achieved);
    showGoalDirection(*m_badge, goal);
    m_title->setText(goal.title);
    m_streak->setVisible(goal.currentStreak > 0);
    m_streakCount->setText(QString::number(goal.currentStreak));
    m_progressText = QString::number(current) + u" / "_s + QString::number(goal.targetMinutes) + u" "_s
        + t(text::kMinutesUnit);
    m_line->setText(m_progressText);
    const bool logged = goal.isManual() && m_withQuickLog;
    if (logged && !m_quickLog) {
        m_quickLog = new QuickLogInput(goals::quickLogMaximum(goal), goal.title, this);
        m_quickLog->setCursor(Qt::ArrowCursor);
        m_quickLog->setMaximumWidth(380);
        connect(m_quickLog, &QuickLogInput::logged, this, &GoalCard::logged);
        m_column->addWidget(m_quickLog);
    } else if (!logged && m_quickLog) {
        delete std::exchange(m_quickLog, nullptr);
    } else if (m_quickLog) {
        m_quickLog->setGoal(goals::quickLogMaximum(goal), goal.title);
    }
}

QString GoalCard::progressText() const
{
    return m_progressText;
}

void GoalCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

} // namespace orvane
