#include "ui/pages/insights/day_insights_view.h"

#include "ui/components/generic_timeline.h"
#include "ui/components/interactive_sunburst.h"
#include "ui/kit/divider.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/insights/insights_state.h"
#include "ui/pages/insights/insights_texts.h"
#include "ui/pages/insights/insights_widgets.h"
#include "ui/style/app_style.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {
namespace {

using namespace insightstext;
using insightsui::BentoCard;
using insightsui::ListRow;

// The card surface around the timeline, without a title.
class TimelineCard final : public QWidget {
public:
    explicit TimelineCard(QWidget* child, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        child->setParent(this);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppStyle::cardDecoration(*this).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// An idle row: opens to say what idle time is; never selected.
class IdleRow final : public QWidget {
public:
    IdleRow(qint64 seconds, QWidget* parent = nullptr) : QWidget(parent)
    {
        setAccessibleName(t(kIdleTime));
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 6, 8, 6);
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(this);
        const QColor grey = AppStyle::colors(*this).onSurfaceVariant;
        icon->setPixmap(insightsui::glyph(insightsui::Glyph::Sleep, grey, 16));
        auto* title = new QLabel(t(kIdleTime), this);
        auto* duration = new QLabel(insightsui::formatDuration(seconds), this);
        row->addWidget(icon);
        row->addWidget(title, 1);
        row->addWidget(duration);
        column->addLayout(row);
        m_detail = new QLabel(t(kIdleDetail), this);
        m_detail->setWordWrap(true);
        setTextStyle(*m_detail, TextStyle::Small);
        setTone(*m_detail, ColorRole::TextMuted);
        m_detail->hide();
        column->addWidget(m_detail);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { m_detail->setVisible(!m_detail->isVisible()); }

private:
    QLabel* m_detail;
};

InteractiveSunburst* chart(const Clock& clock, const QList<CategoryBreakdown>& groups)
{
    return new InteractiveSunburst(clock, groups, t(kNoData), [](int n) { return categoriesSubtitle(n); });
}

bool isFirstWordMatch(const QString& label, const QString& word)
{
    return label.contains(word, Qt::CaseSensitive);
}

QIcon trackIcon(const QString& label, const QColor& color)
{
    using insightsui::DeviceKind;
    const DeviceKind kind = isFirstWordMatch(label, u"iPhone"_s)    ? DeviceKind::IPhone
        : isFirstWordMatch(label, u"Android"_s)                   ? DeviceKind::Android
        : isFirstWordMatch(label, u"Mac"_s)                       ? DeviceKind::Laptop
                                                                   : DeviceKind::Desktop;
    return QIcon(insightsui::deviceIcon(kind, color, 16));
}

} // namespace

DayInsightsView::DayInsightsView(InsightsState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_layout(new QVBoxLayout(this)), m_timeline(new GenericTimeline({}, false, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

QList<TimelineTrack> DayInsightsView::tracksFor(const ActivityData& activity)
{
    const QColor iconColor = themeColor(ColorRole::Neutral600);
    QList<TimelineTrack> tracks;
    if (activity.selectedDevice == InsightsSelection::kAllDevices) {
        for (const DeviceBlocks& device : activity.deviceBlocks)
            tracks.append({device.key, device.key, trackIcon(device.key, iconColor), device.blocks});
        return tracks;
    }
    QList<TimeBlock> blocks;
    for (const DeviceBlocks& device : activity.deviceBlocks) {
        if (device.key == activity.selectedDevice)
            blocks = device.blocks;
    }
    tracks.append({activity.selectedDevice, activity.selectedDevice, trackIcon(activity.selectedDevice, iconColor), blocks});
    return tracks;
}

QList<ItemBreakdown> DayInsightsView::listedApps(const ActivityData& activity)
{
    QList<ItemBreakdown> items;
    if (activity.highlightedSoftwareType && !activity.softwareBreakdown.isEmpty()) {
        const auto found = std::find_if(activity.softwareBreakdown.begin(), activity.softwareBreakdown.end(),
                                        [&](const CategoryBreakdown& g) { return g.id == *activity.highlightedSoftwareType; });
        items = (found != activity.softwareBreakdown.end() ? *found : activity.softwareBreakdown.first()).items;
    } else {
        for (const CategoryBreakdown& group : activity.softwareBreakdown)
            items.append(group.items);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemBreakdown& a, const ItemBreakdown& b) { return a.totalSeconds > b.totalSeconds; });
    return items;
}

void DayInsightsView::setActivity(const ActivityData& activity)
{
    m_activity = activity;
    m_timeline->setTracks(tracksFor(activity));
    rebuild();
}

void DayInsightsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = LayoutScale::of(*this).isWide();
    if (wide != m_wide)
        rebuild();
}

void DayInsightsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        rebuild();
}

QWidget* DayInsightsView::timelineCard()
{
    return new TimelineCard(m_timeline);
}

QWidget* DayInsightsView::softwareChart()
{
    return new BentoCard(t(kSoftwareDistribution), chart(m_state.clock(), m_activity.softwareBreakdown));
}

QWidget* DayInsightsView::softwareList()
{
    QList<CategoryBreakdown> groups = m_activity.softwareBreakdown;
    std::stable_sort(groups.begin(), groups.end(), [](const CategoryBreakdown& a, const CategoryBreakdown& b) {
        if (a.isIdle != b.isIdle)
            return b.isIdle;
        return a.totalSeconds > b.totalSeconds;
    });
    const std::optional<QString>& highlighted = m_activity.highlightedSoftwareType;
    QList<QWidget*> rows;
    for (const CategoryBreakdown& group : groups) {
        if (group.isIdle) {
            rows.append(new IdleRow(group.totalSeconds));
            continue;
        }
        const bool selected = highlighted == group.id;
        rows.append(new ListRow({.dot = group.color,
                                 .text = localizeInsightsLabel(group.label),
                                 .trailing = insightsui::formatDuration(group.totalSeconds),
                                 .selected = selected,
                                 .dimmed = highlighted && !selected},
                                [this, id = group.id] { m_state.selectSoftwareCategory(id); }));
    }
    return new BentoCard(t(kSoftwareTypes), insightsui::rowList(rows, t(kNoData)));
}

QWidget* DayInsightsView::appList()
{
    QList<QWidget*> rows;
    for (const ItemBreakdown& item : listedApps(m_activity)) {
        rows.append(new ListRow({.dot = themeColor(ColorRole::Accent),
                                 .text = localizeInsightsLabel(item.name),
                                 .trailing = insightsui::formatClock(item.totalSeconds),
                                 .monospaceTrailing = true}));
    }
    return new BentoCard(t(kSpecificApps), insightsui::rowList(rows, t(kNoData)));
}

QWidget* DayInsightsView::taskChart()
{
    return new BentoCard(t(kTaskDistribution), chart(m_state.clock(), m_activity.taskBreakdown));
}

QWidget* DayInsightsView::taskCategoryList()
{
    QList<CategoryBreakdown> groups = m_activity.taskBreakdown;
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CategoryBreakdown& a, const CategoryBreakdown& b) { return a.totalSeconds > b.totalSeconds; });
    const std::optional<QString>& selectedId = m_activity.selectedCategoryId;
    QList<QWidget*> rows;
    for (const CategoryBreakdown& group : groups) {
        const bool selected = selectedId == group.id;
        rows.append(new ListRow({.dot = group.color,
                                 .text = localizeInsightsLabel(group.label),
                                 .trailing = insightsui::formatDuration(group.totalSeconds),
                                 .selected = selected,
                                 .dimmed = selectedId && !selected},
                                [this, id = group.id] { m_state.selectDailyTask(id); }));
    }
    return new BentoCard(t(kTodoCategory), insightsui::rowList(rows, t(kNoTasks)));
}

QWidget* DayInsightsView::taskList()
{
    QList<Tasks> tasks;
    for (const Tasks& task : m_activity.activeTasks) {
        if (!m_activity.selectedCategoryId || task.parentId == m_activity.selectedCategoryId)
            tasks.append(task);
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const Tasks& a, const Tasks& b) {
        return a.actualDurationSeconds.value_or(0) > b.actualDurationSeconds.value_or(0);
    });
    const std::optional<QString>& selectedId = m_activity.selectedTaskId;
    QList<QWidget*> rows;
    for (const Tasks& task : tasks) {
        const bool selected = selectedId && task.id == selectedId;
        rows.append(new ListRow({.dot = themeColor(ColorRole::Accent),
                                 .text = task.title,
                                 .trailing = insightsui::formatDuration(task.actualDurationSeconds.value_or(0)),
                                 .selected = selected,
                                 .dimmed = selectedId && !selected,
                                 .tint = withOpacity(themeColor(ColorRole::Accent), 0.05),
                                 .accentTitle = true,
                                 .textLines = 2},
                                [this, id = task.id.value_or(QString())] { m_state.selectTask(id); }));
    }
    return new BentoCard(t(kTodoItems), insightsui::rowList(rows, t(kNoTasks)));
}

void DayInsightsView::rebuild()
{
    m_timeline->setParent(this); // kept across rebuilds
    m_timeline->hide();
    auto* column = insightsui::replaceBody(m_layout, m_body, this);
    const LayoutScale scale = LayoutScale::of(*this);
    m_wide = scale.isWide();
    const int s = qRound(scale.scale(12, 8, 16));
    if (m_wide) {
        column->setContentsMargins(s, s, s, s);
        column->setSpacing(s);
        column->addWidget(timelineCard(), 18);
        for (const auto& makers : {std::array{&DayInsightsView::softwareChart, &DayInsightsView::softwareList,
                                              &DayInsightsView::appList},
                                   std::array{&DayInsightsView::taskChart, &DayInsightsView::taskCategoryList,
                                              &DayInsightsView::taskList}}) {
            auto* row = new QHBoxLayout;
            row->setSpacing(s);
            for (auto maker : makers)
                row->addWidget((this->*maker)(), 1);
            column->addLayout(row, 41);
        }
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        qint64 total = 0;
        for (const CategoryBreakdown& group : m_activity.softwareBreakdown) {
            if (!group.isIdle)
                total += group.totalSeconds;
        }
        column->addWidget(insightsui::summaryStrip(total, total, m_activity.activeTasks.size(), m_body));
        column->addWidget(themeDivider(m_body));
        auto* inner = new QVBoxLayout;
        inner->setContentsMargins(s, s, s, s);
        inner->setSpacing(s);
        QWidget* card = timelineCard();
        card->setFixedHeight(100);
        inner->addWidget(card);
        auto* sections = new SegmentedButton({t(kSoftwareTypes), t(kTodoCategory)}, m_body);
        sections->setCurrentIndex(m_mobileSection);
        sections->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(sections, &SegmentedButton::currentChanged, this, [this](int index) {
            m_mobileSection = index;
            rebuild();
        });
        inner->addWidget(sections);
        if (m_mobileSection == 0) {
            inner->addWidget(softwareList(), 1);
            inner->addWidget(appList(), 1);
        } else {
            inner->addWidget(taskCategoryList(), 1);
            inner->addWidget(taskList(), 1);
        }
        column->addLayout(inner, 1);
    }
    m_timeline->show();
}

} // namespace orvane
