#include "ui/pages/home/home_page.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "tracking/usage_aggregator.h"
#include "ui/components/generic_timeline.h"
#include "ui/components/mini_calendar.h"
#include "ui/kit/deferred_relook.h"
#include "ui/kit/divider.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/home/ai_insights_card.h"
#include "ui/pages/home/control_panel.h"
#include "ui/pages/home/goal_progress_section.h"
#include "ui/pages/home/home_goals.h"
#include "ui/pages/home/home_data_state.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_layout.h"
#include "ui/pages/home/home_narrow_views.h"
#include "ui/pages/home/home_texts.h"
#include "ui/pages/home/home_top_bar.h"
#include "ui/style/layout_scale.h"
#include "ui/state/recent_values.h"
#include "ui/style/theme_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvane {

HomePage::HomePage(HomeContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_state(std::make_unique<HomeDataState>(m_context.store, m_context.clock, m_context.bus,
                                              m_context.regenerateBlocks, m_context.categoryColors))
    , m_goals(m_context.goals ? m_context.goals() : nullptr)
    , m_stack(new PageStateView(this))
    , m_dataView(new QWidget(m_stack))
    , m_dataLayout(new QVBoxLayout(m_dataView))
    , m_timeline(new GenericTimeline({}, true, m_dataView))
{
    setObjectName(u"homePage"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_dataLayout->setContentsMargins(0, 0, 0, 0);
    m_dataLayout->setSpacing(0);
    m_timeline->setObjectName(u"homeTimeline"_s);
    styleErrorView();
    m_stack->setDataView(m_dataView);

    connect(m_state.get(), &ProviderBase::changed, this, [this] { render(); });
    if (m_goals)
        connect(m_goals.get(), &HomeGoals::changed, this, &HomePage::fillNarrowTop); // the streak chip
    keepForNextVisit();
    m_state->invalidate();
    render();
    // The new words and colours, once per switch; the panel takes its own, as it sees the same switches.
    new DeferredRelook(*this, [this] { render(PanelFill::IfNew); });
}

HomePage::~HomePage() = default;

void HomePage::keepForNextVisit()
{
    RecentValues* recent = m_context.recent;
    if (!recent)
        return;
    // A new page asks for today on all devices: what the last one showed of that answers it until the load has.
    const auto answersNewPage = [this](const HomeData& data) {
        return data.date.date() == m_context.clock.now().date() && data.selectedDevice == HomeData::kAllDevices;
    };
    if (const HomeData* last = recent->find<HomeData>(kRecentHome); last && answersNewPage(*last))
        m_state->seed(*last);
    connect(m_state.get(), &ProviderBase::changed, this, [this, recent, answersNewPage] {
        const auto& s = m_state->state();
        if (s.status() == AsyncState<HomeData>::Status::Data && answersNewPage(*s.value()))
            recent->keep(kRecentHome, *s.value());
    });
}

void HomePage::styleErrorView()
{
    m_stack->errorIcon()->setPixmap(homePixmap(HomeIcon::ErrorOutline, themeColor(ColorRole::Error), 48));
    m_stack->errorText()->setObjectName(u"homeErrorMessage"_s);
    QPushButton* retry = m_stack->retryButton();
    retry->setObjectName(u"homeRetry"_s);
    retry->setProperty("buttonStyle", u"filled"_s);
    retry->setIcon(homeIcon(HomeIcon::Refresh, themeColor(ColorRole::OnAccent), 18));
    connect(m_stack, &PageStateView::retryRequested, this, [this] { m_state->invalidate(); });
}

void HomePage::render(PanelFill panelFill)
{
    const auto& s = m_state->state();
    if (s.hasError()) {
        m_stack->showError(t(text::kHomeLoadFailed));
        return;
    }
    const HomeData* data = m_state->heldData();
    if (!data) {
        m_stack->showLoading();
        return;
    }
    const bool newLayout = !m_shown || LayoutScale::of(*this).isWide() != m_wide;
    if (newLayout)
        showLayout();
    fillHeader();
    if (!m_wide)
        fillNarrowTop();
    else if (panelFill == PanelFill::Always || newLayout)
        m_panel->setData(*data);
    m_timeline->setTracks(home::visibleTracks(*data));
    // Tab goes as the page reads, though its parts were made, and the device pills come, in another order.
    if (m_wide)
        chainTabStops({m_topBar, m_timeline, m_panel});
    else
        chainTabStops({m_narrowHeader, m_narrowBody, m_timeline});
    m_stack->showData();
}

void HomePage::showLayout()
{
    m_shown = true;
    m_wide = LayoutScale::of(*this).isWide();
    if (m_wide && !m_wideBody)
        buildWide();
    if (!m_wide && !m_narrowBody)
        buildNarrow();
    // The timeline moves to the body shown: left of the panel, or below the narrow top.
    if (QLayout* from = m_timeline->parentWidget()->layout())
        from->removeWidget(m_timeline);
    if (m_wide)
        m_wideRow->insertWidget(0, m_timeline, 3);
    else
        m_narrowColumn->addWidget(m_timeline, 1);
    for (QWidget* part : {m_wideHeader, m_wideBody})
        if (part)
            part->setVisible(m_wide);
    for (QWidget* part : {m_narrowHeader, m_narrowBody})
        if (part)
            part->setVisible(!m_wide);
    m_headerWidth = -1;
}

void HomePage::buildWide()
{
    m_wideHeader = new QWidget(m_dataView);
    m_wideHeader->setObjectName(u"homeHeader"_s);
    auto* headerLayout = new QVBoxLayout(m_wideHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_topBar = new HomeTopBar({[this](int days) { stepDay(days); }, [this] { openCalendar(); },
                               [this] { toggleTracking(); },
                               [this](const QString& device) { m_state->selectDevice(device); }},
                              m_wideHeader);
    headerLayout->addWidget(m_topBar);
    m_wideBody = new QWidget(m_dataView);
    m_wideRow = new QHBoxLayout(m_wideBody);
    m_wideRow->setContentsMargins(0, 0, 0, 0);
    m_wideRow->setSpacing(0);
    ControlPanel::WidgetFactory goalStrip;
    if (m_goals)
        goalStrip = [goals = m_goals](QWidget* parent) { return new GoalProgressSection(goals, parent); };
    m_panel = new ControlPanel(*m_state, m_context.clock, std::move(goalStrip), m_wideBody);
    m_wideRow->addWidget(themeDivider(Qt::Vertical, m_wideBody));
    m_wideRow->addWidget(m_panel, 2);
    m_dataLayout->addWidget(m_wideHeader);
    m_dataLayout->addWidget(m_wideBody, 1);
}

void HomePage::buildNarrow()
{
    m_narrowHeader = new QWidget(m_dataView);
    m_narrowHeader->setObjectName(u"homeHeader"_s);
    auto* headerLayout = new QVBoxLayout(m_narrowHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_dateHeader = new home::DateHeader([this](int days) { stepDay(days); }, m_narrowHeader);
    headerLayout->addWidget(m_dateHeader);
    m_narrowBody = new QWidget(m_dataView);
    m_narrowColumn = new QVBoxLayout(m_narrowBody);
    m_narrowColumn->setContentsMargins(0, 0, 0, 0);
    m_narrowColumn->setSpacing(4);
    auto* narrowTop = new QWidget(m_narrowBody);
    narrowTop->setObjectName(u"homeNarrowTop"_s);
    auto* top = new QVBoxLayout(narrowTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    m_statusBar = new home::StatusBar(narrowTop);
    top->addWidget(m_statusBar);
    top->addWidget(themeDivider(narrowTop));
    m_running = new QWidget(narrowTop);
    auto* running = new QVBoxLayout(m_running);
    running->setContentsMargins(12, 0, 12, 0);
    running->setSpacing(4);
    m_runningMini = new home::RunningTaskMini(
        m_context.clock, [this](const QString& id) { spawn(m_state->pauseTask(id), u"homeStopRunningTask"_s); },
        m_running);
    running->addWidget(m_runningMini);
    m_contextBar = new home::ContextBar(m_running);
    running->addWidget(m_contextBar);
    top->addWidget(m_running);
    m_narrowColumn->addWidget(narrowTop);
    m_aiCard = new AiInsightsCard(m_context.store, m_context.clock, m_context.categorizeApps, m_context.openReports,
                                  m_narrowBody);
    m_narrowColumn->addWidget(m_aiCard);
    if (m_goals)
        m_narrowColumn->addWidget(new GoalProgressSection(m_goals, m_narrowBody));
    m_narrowColumn->addWidget(themeDivider(m_narrowBody));
    m_dataLayout->addWidget(m_narrowHeader);
    m_dataLayout->addWidget(m_narrowBody, 1);
}

void HomePage::fillHeader()
{
    const HomeData* data = m_state->heldData();
    if (!data)
        return;
    if (m_wide) {
        m_topBar->setData(*data, m_context.trackingPaused);
        return;
    }
    if (m_dateHeader) {
        m_headerWidth = int(LayoutScale::of(*this).width());
        m_dateHeader->setDate(data->date, m_headerWidth);
    }
}

void HomePage::fillNarrowTop()
{
    const HomeData* data = m_state->heldData();
    if (!data || m_wide || !m_statusBar)
        return;
    m_statusBar->setValues(data->summary, m_goals ? home::bestStreak(m_goals->goals()) : 0);
    const Tasks* task = home::runningTask(data->todoTasks);
    m_running->setVisible(task != nullptr);
    m_runningMini->setTask(task, data->fetchedAt);
    if (!task)
        return;
    m_contextBar->setEntries(home::contextEntries(*data, *task, m_context.clock.now()));
}

void HomePage::stepDay(int days)
{
    if (const HomeData* data = m_state->heldData())
        spawn(m_state->updateDate(home::stepDay(data->date, days)), u"homeDayChange"_s);
}

void HomePage::openCalendar()
{
    const HomeData* data = m_state->heldData();
    if (!data)
        return;
    // An in-window dialog over a clear barrier, so that screen readers find it in the window, named, with the
    // focus on the shown day; a tap outside or Esc closes it.
    auto* calendar = new MiniCalendar(m_context.clock, data->date, [self = QPointer(this)](const QDateTime& day) {
        if (!self)
            return;
        spawn(self->m_state->updateDate(day), u"homeCalendarDay"_s);
        if (self->m_calendar)
            self->m_calendar->finish();
    });
    calendar->setAccessibleName(t(text::kCalendar));
    m_calendar = Overlay::open(this, calendar,
                               {.maxWidth = MiniCalendar::kWidth, .corner = QPoint(20, 100), .scrim = false});
}

void HomePage::toggleTracking()
{
    bool& paused = m_context.trackingPaused;
    try {
        if (paused)
            m_context.aggregator.start();
        else
            m_context.aggregator.stop();
        paused = !paused;
    } catch (const std::exception& e) {
        logWorkFailure(u"Tracking could not be paused or resumed"_s, u"Home"_s, e);
    }
    fillHeader();
}

void HomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_state->heldData())
        return;
    if (LayoutScale::of(*this).isWide() != m_wide)
        render();
    else if (!m_wide && home::narrowDatePattern(int(LayoutScale::of(*this).width())) != home::narrowDatePattern(m_headerWidth))
        fillHeader();
}

} // namespace orvane
