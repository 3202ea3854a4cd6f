#include "ui/pages/insights/insights_state.h"

#include "core/change_bus.h"
#include "core/clock.h"
#include "store/database_worker.h"
#include "ui/pages/insights/insights_range.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <utility>
#include <stdexcept>

namespace orvane {
namespace {

// Thrown by a load that a later choice has overtaken; its generation is stale, so nothing shows it.
struct Superseded final : std::runtime_error {
    Superseded() : std::runtime_error("superseded") {}
};

const QSet<QString> kWatchedTables{u"usage_events"_s, u"tasks"_s,         u"task_sessions"_s,
                                   u"usage_types"_s,  u"slug_aliases"_s, u"app_usage_types"_s};

} // namespace

InsightsState::InsightsState(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, CategoryColorSource colors,
                             QObject* parent)
    : AsyncProvider<InsightsData>(parent), m_store(store), m_clock(clock), m_colors(std::move(colors)),
      m_trailingRefresh(clock.createTimer())
{
    m_selection.selectedDate = clock.now();
    m_trailingRefresh->setSingleShot(true);
    m_trailingRefresh->setCallback([this] {
        if (showsToday())
            refreshForLocalWrite();
    });
    connect(&bus, &ChangeBus::tableChanged, this, [this](const QString& table, ChangeOrigin origin) {
        if (origin == ChangeOrigin::Remote && kWatchedTables.contains(table))
            m_remoteChange = true;
    });
    connect(&bus, &ChangeBus::tablesChanged, this, &InsightsState::tablesChanged);
}

InsightsState::~InsightsState() = default;

void InsightsState::invalidate()
{
    m_devices.reset(); // synced events may have brought a device
    ++m_devicesEpoch;
    AsyncProvider<InsightsData>::invalidate();
}

QCoro::Task<InsightsData> InsightsState::build()
{
    const quint64 mine = ++m_builds;
    QPointer<InsightsState> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self || mine != m_builds)
        throw Superseded();
    QHash<QString, QColor> colors;
    if (m_colors) {
        colors = co_await m_colors();
        if (!self || mine != m_builds)
            throw Superseded();
    }
    const quint64 devicesEpoch = m_devicesEpoch;
    const InsightsSelection selection = m_selection;
    const QDateTime now = m_clock.now();
    InsightsLoadQuestion question = InsightsFigures::question(selection, now, m_devices);
    InsightsLoadAnswer answer = co_await m_store.run(std::move(question));
    if (!self)
        throw Superseded();
    if (devicesEpoch == m_devicesEpoch)
        m_devices = answer.devices;
    co_return InsightsFigures::shape(selection, now, std::move(answer), colors);
}

void InsightsState::tablesChanged(const QSet<QString>& tables)
{
    if (!tables.intersects(kWatchedTables))
        return;
    if (std::exchange(m_remoteChange, false)) {
        invalidate();
        return;
    }
    followLocalWrite();
}

void InsightsState::followLocalWrite()
{
    if (!showsToday())
        return;
    const qint64 wait = m_lastLocalRefreshMs + kLocalRefreshIntervalMs - m_clock.nowMs();
    if (wait <= 0) {
        m_trailingRefresh->stop();
        refreshForLocalWrite();
    } else if (!m_trailingRefresh->isActive()) {
        // The last write of a burst still gets its refresh, once the interval has passed.
        m_trailingRefresh->start(std::chrono::milliseconds(wait));
    }
}

void InsightsState::refreshForLocalWrite()
{
    m_lastLocalRefreshMs = m_clock.nowMs();
    refresh();
}

bool InsightsState::showsToday() const
{
    const QDateTime now = m_clock.now();
    const DateTimeRange range = insightsRange::compute(m_selection.scope, m_selection.selectedDate, now);
    return range.start.date() <= now.date() && now.date() <= range.lastDate();
}

void InsightsState::navigateDate(int delta)
{
    m_selection.selectedDate = insightsRange::step(m_selection.scope, m_selection.selectedDate, delta, m_clock.now());
    refresh();
}

void InsightsState::jumpToDate(const QDateTime& date)
{
    m_selection.selectedDate = date;
    refresh();
}

void InsightsState::switchScope(InsightsScope scope)
{
    if (scope == m_selection.scope)
        return;
    m_selection.scope = scope;
    m_selection.highlightedSoftwareType.reset();
    m_selection.selectedCategoryId.reset();
    m_selection.selectedTaskId.reset();
    m_selection.showIdle = false;
    m_selection.hideIdle = true;
    refresh();
}

void InsightsState::toggleIdleDisplay()
{
    m_selection.showIdle = !m_selection.showIdle;
    m_selection.hideIdle = !m_selection.showIdle;
    refresh();
}

void InsightsState::selectDevice(const QString& device)
{
    m_selection.selectedDevice = device;
    if (m_selection.scope != InsightsScope::Day) {
        refresh();
        return;
    }
    // The day's figures cover every device; only the shown timeline changes.
    const std::optional<InsightsData>& shown = state().value();
    if (!shown || !shown->activity)
        return;
    InsightsData copy = *shown;
    copy.activity = shown->activity->copyWith(device);
    publish(std::move(copy));
}

void InsightsState::selectSoftwareCategory(const QString& type)
{
    const std::optional<InsightsData>& shown = state().value();
    if (!shown || !shown->activity)
        return;
    if (shown->activity->highlightedSoftwareType == type)
        m_selection.highlightedSoftwareType.reset();
    else
        m_selection.highlightedSoftwareType = type;
    InsightsData copy = *shown;
    copy.activity = shown->activity->copyWith(std::nullopt, m_selection.highlightedSoftwareType,
                                              !m_selection.highlightedSoftwareType);
    publish(std::move(copy));
}

void InsightsState::selectDailyTask(const QString& categoryId)
{
    const std::optional<InsightsData>& shown = state().value();
    if (!shown || !shown->activity)
        return;
    if (shown->activity->selectedCategoryId == categoryId)
        m_selection.selectedCategoryId.reset();
    else
        m_selection.selectedCategoryId = categoryId;
    m_selection.selectedTaskId.reset();
    refresh();
}

void InsightsState::selectTask(const QString& taskId)
{
    std::optional<QString> shownTask;
    if (const std::optional<InsightsData>& shown = state().value()) {
        if (m_selection.scope == InsightsScope::Day && shown->activity)
            shownTask = shown->activity->selectedTaskId;
        else if (m_selection.scope != InsightsScope::Day && shown->periodStats)
            shownTask = shown->periodStats->selectedTaskId;
    }
    if (shownTask == taskId)
        m_selection.selectedTaskId.reset();
    else
        m_selection.selectedTaskId = taskId;
    refresh();
}

void InsightsState::selectCategory(const std::optional<QString>& categoryId)
{
    m_selection.selectedCategoryId = categoryId;
    refresh();
}

} // namespace orvane
