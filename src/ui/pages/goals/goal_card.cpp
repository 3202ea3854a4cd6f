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

using namespace Qt::StringLiterals;

namespace orvane {

GoalRing::GoalRing(double progress, bool achieved, int size, QWidget* parent)
    : QWidget(parent), m_progress(progress), m_achieved(achieved)
{
    setFixedSize(size, size);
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

QuickLogInput::QuickLogInput(qint64 maximum, const QString& goal, QWidget* parent)
    : QWidget(parent), m_maximum(maximum)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto stepButton = [&](int step) {
        const QString label = (step > 0 ? u"+"_s : QString()) + QString::number(step);
        auto* button = new QPushButton(label, this);
        button->setAccessibleName(nameForRow(label, goal));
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
    m_field->setPlaceholderText(t(text::kMinutesHint));
    m_field->setAccessibleName(nameForRow(t(text::kLogMinutes), goal));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setValidator(new QIntValidator(0, static_cast<int>(maximum), m_field));
    m_field->setFixedHeight(28);
    m_field->setMinimumWidth(48);
    connect(m_field, &QLineEdit::returnPressed, this, &QuickLogInput::submit);
    row->addWidget(m_field, 1);
    row->addWidget(stepButton(15));
    row->addWidget(stepButton(30));
    m_submit = new QPushButton(this);
    m_submit->setAccessibleName(nameForRow(t(text::kLogMinutes), goal));
    m_submit->setToolTip(t(text::kLogMinutes));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setIcon(QIcon(renderIcon(IconName::CheckCircle, themeColor(ColorRole::OnAccent), 16, devicePixelRatioF())));
    m_submit->setFixedSize(28, 28);
    m_submit->setObjectName(u"quickLogSubmit"_s);
    connect(m_submit, &QPushButton::clicked, this, &QuickLogInput::submit);
    row->addWidget(m_submit);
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
    const std::optional<qint64> minutes = goals::quickLogMinutes(m_field->text(), m_maximum);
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

QWidget* directionBadge(const Goal& goal, QWidget* parent)
{
    return new Pill(goal.isIncrease() ? u"≥"_s : u"≤"_s,
                    goal.isIncrease() ? goals::increaseColor() : goals::decreaseColor(), parent);
}

GoalCard::GoalCard(const Goal& goal, std::optional<GoalEvaluation> evaluation, bool withQuickLog, QWidget* parent)
    : QFrame(parent), m_goal(goal)
{
    setObjectName(u"goalCard"_s);
    setAccessibleName(goal.title);
    offerChoice(*this, QAccessible::ListItem, [this] { emit tapped(); },
                {{t(text::kDeleteGoal), [this] { emit deleteRequested(); }}});
    setCursor(Qt::PointingHandCursor);
    const double progress = evaluation ? evaluation->progress : 0.0;
    const bool achieved = evaluation && evaluation->achieved;
    const qint64 current = evaluation ? evaluation->actualMinutes : 0;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    m_ring = new GoalRing(progress, achieved, 48, this);
    row->addWidget(m_ring, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(directionBadge(goal, this));
    auto* title = new ElidedLabel(goal.title, this);
    title->setWholeTextTooltip(true);
    setTextStyle(*title, TextStyle::Strong);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    top->addWidget(title, 1);
    if (goal.currentStreak > 0) {
        const QColor orange = goals::decreaseColor();
        auto* streak = new QFrame(this);
        streak->setObjectName(u"goalStreak"_s);
        auto* streakRow = new QHBoxLayout(streak);
        streakRow->setContentsMargins(6, 2, 8, 2);
        streakRow->setSpacing(2);
        auto* flame = new QLabel(streak);
        flame->setPixmap(renderIconPixmap(IconName::Whatshot, orange, 14));
        auto* count = new QLabel(QString::number(goal.currentStreak), streak);
        setTextStyle(*count, TextStyle::CaptionStrong);
        setTextColor(*count, orange);
        streakRow->addWidget(flame);
        streakRow->addWidget(count);
        top->addWidget(streak);
    }
    column->addLayout(top);
    m_progressText = QString::number(current) + u" / "_s + QString::number(goal.targetMinutes) + u" "_s
        + t(text::kMinutesUnit);
    auto* line = new QLabel(m_progressText, this);
    line->setTextFormat(Qt::PlainText);
    setTextStyle(*line, TextStyle::Caption);
    setTone(*line, ColorRole::TextMuted);
    column->addWidget(line);
    if (goal.isManual() && withQuickLog) {
        m_quickLog = new QuickLogInput(goals::quickLogMaximum(goal), goal.title, this);
        m_quickLog->setCursor(Qt::ArrowCursor);
        m_quickLog->setMaximumWidth(380);
        connect(m_quickLog, &QuickLogInput::logged, this, &GoalCard::logged);
        column->addWidget(m_quickLog);
    }
    row->addLayout(column, 1);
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
