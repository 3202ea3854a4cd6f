#include "ui/pages/insights/day_insights_view.h"

#include "ui/components/generic_timeline.h"
#include "ui/components/interactive_sunburst.h"
#include "ui/kit/divider.h"
#include "ui/kit/deferred_relook.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/insights/insights_row_list.h"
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
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {
namespace {

using namespace insightstext;
using insightsui::BentoCard;
using insightsui::InsightsRowList;

// The card surface around the timeline, without a title; the one timeline moves into the card of the layout
// shown.
class TimelineCard final : public QWidget {
public:
    explicit TimelineCard(QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
    }

    void take(QWidget* timeline)
    {
        if (timeline->parentWidget() == this)
            return;
        layout()->addWidget(timeline);
        timeline->show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppStyle::cardDecoration(*this).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

InteractiveSunburst* chart(const Clock& clock, const QList<CategoryBreakdown>& groups)
{
    return new InteractiveSunburst(clock, groups, t(kNoData), [](int n) { return categoriesSubtitle(n); });
}

// A group's row: selected when it is the chosen one, dimmed while another is.
InsightsRowList::Entry groupEntry(const CategoryBreakdown& group, const std::optional<QString>& chosen)
{
    const bool selected = chosen == group.id;
    return {group.id,
            {.dot = group.color,
             .text = localizeInsightsLabel(group.label),
             .trailing = insightsui::formatDuration(group.totalSeconds),
             .selected = selected,
             .dimmed = chosen && !selected}};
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
    : QWidget(parent), m_state(state), m_stack(new QStackedLayout(this)),
      m_timeline(new GenericTimeline({}, false, this)), m_relook(new DeferredRelook(*this, [this] {
          // The cards relabel and repaint themselves; the rows' texts and colours come from the data.
          if (m_sections)
              m_sections->setLabels({t(kSoftwareTypes), t(kTodoCategory)});
          if (m_stack->count() > 0)
              fillLists(m_wide ? m_wideLists : m_narrowLists);
      }))
{
    m_timeline->hide();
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
    showLayout();
}

void DayInsightsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (LayoutScale::of(*this).isWide() != m_wide)
        showLayout();
}

void DayInsightsView::showLayout()
{
    m_relook->cancel(); // the fill below takes the language and theme in force
    m_wide = LayoutScale::of(*this).isWide();
    if (m_wide) {
        if (!m_wideBody)
            buildWide();
        static_cast<TimelineCard*>(m_wideTimelineCard)->take(m_timeline);
        m_softwareChart->setCategories(m_activity.softwareBreakdown);
        m_taskChart->setCategories(m_activity.taskBreakdown);
        fillLists(m_wideLists);
        m_stack->setCurrentWidget(m_wideBody);
        return;
    }
    if (!m_narrowBody)
        buildNarrow();
    m_sections->setLabels({t(kSoftwareTypes), t(kTodoCategory)});
    static_cast<TimelineCard*>(m_narrowTimelineCard)->take(m_timeline);
    qint64 total = 0;
    for (const CategoryBreakdown& group : m_activity.softwareBreakdown) {
        if (!group.isIdle)
            total += group.totalSeconds;
    }
    m_summary->setFigures(total, total, m_activity.activeTasks.size());
    fillLists(m_narrowLists);
    m_stack->setCurrentWidget(m_narrowBody);
}

DayInsightsView::Lists DayInsightsView::makeLists()
{
    return {new InsightsRowList(kNoData), new InsightsRowList(kNoData), new InsightsRowList(kNoTasks),
            new InsightsRowList(kNoTasks)};
}

void DayInsightsView::buildWide()
{
    m_wideBody = new QWidget(this);
    auto* column = new QVBoxLayout(m_wideBody);
    m_wideTimelineCard = new TimelineCard(m_wideBody);
    column->addWidget(m_wideTimelineCard, 18);
    m_softwareChart = chart(m_state.clock(), {});
    m_taskChart = chart(m_state.clock(), {});
    m_wideLists = makeLists();
    const auto row = [column](std::initializer_list<QWidget*> cards) {
        auto* line = new QHBoxLayout;
        for (QWidget* card : cards)
            line->addWidget(card, 1);
        column->addLayout(line, 41);
    };
    row({new BentoCard(kSoftwareDistribution, m_softwareChart), new BentoCard(kSoftwareTypes, m_wideLists.software),
         new BentoCard(kSpecificApps, m_wideLists.apps)});
    row({new BentoCard(kTaskDistribution, m_taskChart), new BentoCard(kTodoCategory, m_wideLists.categories),
         new BentoCard(kTodoItems, m_wideLists.tasks)});
    insightsui::spaceBentoGrid(*m_wideBody, *column);
    m_stack->addWidget(m_wideBody);
}

void DayInsightsView::buildNarrow()
{
    m_narrowBody = new QWidget(this);
    auto* column = new QVBoxLayout(m_narrowBody);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_summary = new insightsui::SummaryStrip(m_narrowBody);
    column->addWidget(m_summary);
    column->addWidget(themeDivider(m_narrowBody));
    const int s = qRound(LayoutScale::of(*this).scale(12, 8, 16));
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(s, s, s, s);
    inner->setSpacing(s);
    m_narrowTimelineCard = new TimelineCard(m_narrowBody);
    m_narrowTimelineCard->setFixedHeight(100);
    inner->addWidget(m_narrowTimelineCard);
    m_sections = new SegmentedButton({t(kSoftwareTypes), t(kTodoCategory)}, m_narrowBody);
    m_sections->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_sections, &SegmentedButton::currentChanged, this, &DayInsightsView::showSection);
    inner->addWidget(m_sections);
    m_narrowLists = makeLists();
    m_sectionCards = {new BentoCard(kSoftwareTypes, m_narrowLists.software, false, m_narrowBody),
                      new BentoCard(kSpecificApps, m_narrowLists.apps, false, m_narrowBody),
                      new BentoCard(kTodoCategory, m_narrowLists.categories, false, m_narrowBody),
                      new BentoCard(kTodoItems, m_narrowLists.tasks, false, m_narrowBody)};
    for (QWidget* card : m_sectionCards)
        inner->addWidget(card, 1);
    column->addLayout(inner, 1);
    showSection(m_mobileSection);
    m_stack->addWidget(m_narrowBody);
}

void DayInsightsView::showSection(int index)
{
    m_mobileSection = index;
    m_sections->setCurrentIndex(index);
    for (qsizetype i = 0; i < m_sectionCards.size(); ++i)
        m_sectionCards[i]->setVisible(i / 2 == index);
}

void DayInsightsView::fillLists(const Lists& lists)
{
    QList<CategoryBreakdown> groups = m_activity.softwareBreakdown;
    std::stable_sort(groups.begin(), groups.end(), [](const CategoryBreakdown& a, const CategoryBreakdown& b) {
        if (a.isIdle != b.isIdle)
            return b.isIdle;
        return a.totalSeconds > b.totalSeconds;
    });
    const std::optional<QString>& highlighted = m_activity.highlightedSoftwareType;
    QList<InsightsRowList::Entry> software;
    for (const CategoryBreakdown& group : groups) {
        if (group.isIdle) {
            software.append({u"idle:"_s + group.id,
                             {.text = t(kIdleTime), .trailing = insightsui::formatDuration(group.totalSeconds)},
                             t(kIdleDetail)});
            continue;
        }
        software.append(groupEntry(group, highlighted));
    }
    lists.software->setEntries(software, [this, software](int index) {
        m_state.selectSoftwareCategory(software.value(index).key);
    });

    QList<InsightsRowList::Entry> apps;
    const QColor accent = themeColor(ColorRole::Accent);
    for (const ItemBreakdown& item : listedApps(m_activity)) {
        apps.append({QString::number(apps.size()),
                     {.dot = accent,
                      .text = localizeInsightsLabel(item.name),
                      .trailing = insightsui::formatClock(item.totalSeconds),
                      .monospaceTrailing = true}});
    }
    lists.apps->setEntries(std::move(apps));

    QList<CategoryBreakdown> taskGroups = m_activity.taskBreakdown;
    std::stable_sort(taskGroups.begin(), taskGroups.end(),
                     [](const CategoryBreakdown& a, const CategoryBreakdown& b) { return a.totalSeconds > b.totalSeconds; });
    const std::optional<QString>& selectedCategory = m_activity.selectedCategoryId;
    QList<InsightsRowList::Entry> categories;
    for (const CategoryBreakdown& group : taskGroups)
        categories.append(groupEntry(group, selectedCategory));
    lists.categories->setEntries(categories, [this, categories](int index) {
        m_state.selectDailyTask(categories.value(index).key);
    });

    QList<Tasks> tasks;
    for (const Tasks& task : m_activity.activeTasks) {
        if (!selectedCategory || task.parentId == selectedCategory)
            tasks.append(task);
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const Tasks& a, const Tasks& b) {
        return a.actualDurationSeconds.value_or(0) > b.actualDurationSeconds.value_or(0);
    });
    const std::optional<QString>& selectedTask = m_activity.selectedTaskId;
    QList<InsightsRowList::Entry> taskRows;
    QStringList taskIds;
    for (const Tasks& task : tasks) {
        const bool selected = selectedTask && task.id == selectedTask;
        taskIds.append(task.id.value_or(QString()));
        taskRows.append({task.id.value_or(u"#"_s + QString::number(taskRows.size())),
                         {.dot = accent,
                          .text = task.title,
                          .trailing = insightsui::formatDuration(task.actualDurationSeconds.value_or(0)),
                          .selected = selected,
                          .dimmed = selectedTask && !selected,
                          .tint = withOpacity(accent, 0.05),
                          .accentTitle = true,
                          .textLines = 2}});
    }
    lists.tasks->setEntries(std::move(taskRows), [this, taskIds](int index) { m_state.selectTask(taskIds.value(index)); });
}

} // namespace orvane
