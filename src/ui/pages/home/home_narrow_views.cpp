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
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::home {
namespace {

QWidget* statusChip(const QPixmap& icon, const QString& name, const QString& value, const QString& objectName,
                    QWidget* parent)
{
    auto* chip = new QWidget(parent);
    chip->setObjectName(objectName);
    chip->setAccessibleName(name + u" "_s + value);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* iconLabel = new QLabel(chip);
    iconLabel->setPixmap(icon);
    row->addWidget(iconLabel);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* caption = plainLabel(name, chip);
    setTone(*caption, ColorRole::TextMuted);
    setTextStyle(*caption, TextStyle::Small);
    auto* figure = plainLabel(value, chip);
    figure->setObjectName(u"chipValue"_s);
    QFont bold = figure->font();
    bold.setBold(true);
    figure->setFont(bold);
    texts->addWidget(caption);
    texts->addWidget(figure);
    row->addLayout(texts);
    return chip;
}

} // namespace

QWidget* buildDateHeader(const QDateTime& date, int width, const std::function<void(int days)>& stepDay,
                         QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(u"homeDateHeader"_s);
    const ThemeColors& colors = ThemeColors::of(AppStyle::isDark(*parent));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 4, 8, 4);
    auto* previous = dayArrowButton(false, colors.onSurfaceVariant, header);
    auto* next = dayArrowButton(true, colors.onSurfaceVariant, header);
    auto* text = new ElidedLabel(narrowDateText(date, width), header);
    text->setObjectName(u"homeDateText"_s);
    text->setAlignment(Qt::AlignCenter);
    setTextStyle(*text, TextStyle::Strong);
    row->addWidget(previous);
    row->addWidget(text, 1);
    row->addWidget(next);
    QObject::connect(previous, &QToolButton::clicked, header, [stepDay] { stepDay(-1); });
    QObject::connect(next, &QToolButton::clicked, header, [stepDay] { stepDay(1); });
    return header;
}

QWidget* buildStatusBar(const DailySummary& summary, qint64 bestStreak, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(u"homeStatusBar"_s);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(24);
    const qreal ratio = parent->devicePixelRatioF();
    row->addWidget(statusChip(homePixmap(HomeIcon::Timer, themeColor(ColorRole::Accent), 20), t(text::kFocusChip),
                              focusValue(summary.focusSeconds), u"focusChip"_s, bar));
    row->addWidget(statusChip(renderIcon(IconName::CheckCircleOutlined, hueColor(Hue::Green), 20, ratio), t(text::kTasksChip),
                              QString::number(summary.completedTasks) + u"/"_s + QString::number(summary.totalTasks),
                              u"tasksChip"_s, bar));
    if (bestStreak > 0)
        row->addWidget(statusChip(homePixmap(HomeIcon::Fire, hueColor(Hue::Orange), 20), t(text::kStreakChip),
                                  QString::number(bestStreak) + t(text::kDaysUnit), u"streakChip"_s, bar));
    row->addStretch(1);
    return bar;
}

void retire(QWidget*& widget)
{
    if (!widget)
        return;
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
    widget = nullptr;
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

QWidget* buildRunningTaskMini(const Clock& clock, const Tasks& task, const QDateTime& fetchedAt,
                              const std::function<void()>& stop, QWidget* parent)
{
    QHBoxLayout* row = nullptr;
    QFrame* box = runningTaskBox(u"runningTaskMini"_s, parent, row);
    auto* title = new ElidedLabel(task.title, box);
    title->setObjectName(u"runningTitle"_s);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);

    row->addWidget(title, 1);
    if (task.actualDurationSeconds) {
        auto* ticker = new TaskDurationTicker(clock, *task.actualDurationSeconds, true, fetchedAt, std::nullopt, box);

        row->addWidget(ticker);
    }
    auto* stopButton = new QToolButton(box);
    stopButton->setObjectName(u"runningStop"_s);
    stopButton->setIcon(homeIcon(HomeIcon::StopCircle, themeColor(ColorRole::Accent), 22));
    stopButton->setIconSize(QSize(22, 22));
    stopButton->setAutoRaise(true);
    stopButton->setAccessibleName(t(text::kStopRunningTask));

    QObject::connect(stopButton, &QToolButton::clicked, box, [stop] { stop(); });
    row->addWidget(stopButton);
    return box;
}

QWidget* buildContextBar(const QList<ContextEntry>& entries, QWidget* parent)
{
    if (entries.isEmpty())
        return nullptr;
    auto* box = new QFrame(parent);
    box->setObjectName(u"taskContextBar"_s);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 10, 4);
    auto* icon = new QLabel(box);
    icon->setPixmap(homePixmap(HomeIcon::Apps, themeColor(ColorRole::Neutral500), 16));
    row->addWidget(icon);
    for (const ContextEntry& entry : entries) {
        auto* label = new ElidedLabel(entry.title + u" "_s + QString::number(entry.seconds / 60) + u"m"_s, box);
        label->setObjectName(u"contextEntry"_s);
        setTone(*label, ColorRole::TextMuted);
        row->addWidget(label, 1);
    }
    return box;
}

} // namespace orvane::home
