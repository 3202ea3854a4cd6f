#include "ui/pages/home/home_narrow_views.h"

#include "ui/components/task_duration_ticker.h"
#include "ui/kit/elided_label.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_texts.h"
#include "ui/pages/home/home_top_bar.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_colors.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::home {

DateHeader::DateHeader(std::function<void(int days)> stepDay, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"homeDateHeader"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto* previous = dayArrowButton(false, this);
    auto* next = dayArrowButton(true, this);
    m_text = new ElidedLabel(QString(), this);
    m_text->setObjectName(u"homeDateText"_s);
    m_text->setAlignment(Qt::AlignCenter);
    setTextStyle(*m_text, TextStyle::Strong);
    row->addWidget(previous);
    row->addWidget(m_text, 1);
    row->addWidget(next);
    connect(previous, &QToolButton::clicked, this, [stepDay] { stepDay(-1); });
    connect(next, &QToolButton::clicked, this, [stepDay] { stepDay(1); });
}

void DateHeader::setDate(const QDateTime& date, int width)
{
    m_date = date;
    m_width = width;
    m_text->setText(narrowDateText(date, width));
}

void DateHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_text->setText(narrowDateText(m_date, m_width));
}

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), m_focus(addChip(u"focusChip"_s)), m_tasks(addChip(u"tasksChip"_s)),
      m_streak(addChip(u"streakChip"_s))
{
    setObjectName(u"homeStatusBar"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(24);
    for (const Chip& chip : {m_focus, m_tasks, m_streak})
        row->addWidget(chip.box);
    row->addStretch(1);
}

StatusBar::Chip StatusBar::addChip(const QString& objectName)
{
    Chip chip{new QWidget(this), nullptr, nullptr, nullptr};
    chip.box->setObjectName(objectName);
    auto* row = new QHBoxLayout(chip.box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    chip.icon = new QLabel(chip.box);
    row->addWidget(chip.icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    chip.caption = plainLabel(QString(), chip.box);
    setTone(*chip.caption, ColorRole::TextMuted);
    setTextStyle(*chip.caption, TextStyle::Small);
    chip.value = plainLabel(QString(), chip.box);
    chip.value->setObjectName(u"chipValue"_s);
    QFont bold = chip.value->font();
    bold.setBold(true);
    chip.value->setFont(bold);
    texts->addWidget(chip.caption);
    texts->addWidget(chip.value);
    row->addLayout(texts);
    return chip;
}

void StatusBar::setValues(const DailySummary& summary, qint64 bestStreak)
{
    const auto show = [](const Chip& chip, const QPixmap& icon, const QString& name, const QString& value) {
        chip.icon->setPixmap(icon);
        chip.caption->setText(name);
        chip.value->setText(value);
        chip.box->setAccessibleName(name + u" "_s + value);
    };
    show(m_focus, homePixmap(HomeIcon::Timer, themeColor(ColorRole::Accent), 20), t(text::kFocusChip),
         focusValue(summary.focusSeconds));
    show(m_tasks, renderIcon(IconName::CheckCircleOutlined, hueColor(Hue::Green), 20, devicePixelRatioF()),
         t(text::kTasksChip), QString::number(summary.completedTasks) + u"/"_s + QString::number(summary.totalTasks));
    show(m_streak, homePixmap(HomeIcon::Fire, hueColor(Hue::Orange), 20), t(text::kStreakChip),
         QString::number(bestStreak) + t(text::kDaysUnit));
    m_streak.box->setVisible(bestStreak > 0);
}

QFrame* runningTaskBox(const QString& objectName, QWidget* parent, QHBoxLayout*& row)
{
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    box->setProperty("runningTask", true);
    row = new QHBoxLayout(box);
    row->setContentsMargins(12, 6, 6, 6);
    auto* dot = new QLabel(box);
    dot->setFixedSize(8, 8);
    dot->setObjectName(u"runningDot"_s);
    row->addWidget(dot);
    return box;
}

RunningTaskMini::RunningTaskMini(const Clock& clock, std::function<void(const QString& taskId)> stop,
                                 QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* row = nullptr;
    QFrame* box = runningTaskBox(u"runningTaskMini"_s, this, row);
    layout->addWidget(box);
    m_title = new ElidedLabel(QString(), box);
    m_title->setObjectName(u"runningTitle"_s);
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    row->addWidget(m_title, 1);
    m_ticker = new TaskDurationTicker(clock, 0, false, QDateTime(), std::nullopt, box);
    row->addWidget(m_ticker);
    auto* stopButton = new QToolButton(box);
    stopButton->setObjectName(u"runningStop"_s);
    followTheme(*stopButton, [stopButton] {
        stopButton->setIcon(homeIcon(HomeIcon::StopCircle, themeColor(ColorRole::Accent), 22));
    });
    stopButton->setIconSize(QSize(22, 22));
    stopButton->setAutoRaise(true);
    stopButton->setAccessibleName(t(text::kStopRunningTask));
    connect(stopButton, &QToolButton::clicked, this, [this, stop] { stop(m_taskId); });
    row->addWidget(stopButton);
}

void RunningTaskMini::setTask(const Tasks* task, const QDateTime& fetchedAt)
{
    m_taskId = task ? task->id.value_or(QString()) : QString();
    m_title->setText(task ? task->title : QString());
    const std::optional<qint64> seconds = task ? task->actualDurationSeconds : std::nullopt;
    // Only a shown time counts on: a hidden one would wake the app every frame for nothing.
    m_ticker->setVisible(seconds.has_value());
    m_ticker->rebuild(seconds.value_or(0), seconds.has_value(), fetchedAt);
}

ContextBar::ContextBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"taskContextBar"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    auto* icon = new QLabel(this);
    followTheme(*icon, [icon] { icon->setPixmap(homePixmap(HomeIcon::Apps, themeColor(ColorRole::Neutral500), 16)); });
    row->addWidget(icon);
    for (int i = 0; i < 3; ++i) { // the most contextEntries gives
        auto* label = new ElidedLabel(QString(), this);
        label->setObjectName(u"contextEntry"_s);
        setTone(*label, ColorRole::TextMuted);
        row->addWidget(label, 1);
        m_entries.append(label);
    }
    hide();
}

void ContextBar::setEntries(const QList<ContextEntry>& entries)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const bool shown = i < entries.size();
        m_entries[i]->setVisible(shown);
        if (shown)
            m_entries[i]->setText(entries[i].title + u" "_s + QString::number(entries[i].seconds / 60) + u"m"_s);
    }
    setVisible(!entries.isEmpty());
}

} // namespace orvane::home
