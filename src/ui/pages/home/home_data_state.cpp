#include "ui/pages/home/home_data_state.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/date_format.h"
#include "core/change_bus.h"
#include "store/sqlite_service.h"
#include "ui/pages/home/home_tracks.h"

#include <QPointer>

#include <chrono>
#include <exception>

namespace orvane {
namespace {

home::ColorMap colorMap(SqliteService& store)
{
    home::ColorMap colors;
    for (const UsageType& type : store.getAllUsageTypes())
        if (type.color)
            colors.insert(type.id, QColor(*type.color));
    return colors;
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

HomeDataState::HomeDataState(SqliteService& store, const Clock& clock, ChangeBus& bus,
                             BlockRegenerator regenerateBlocks, QObject* parent)
    : AsyncProvider<HomeData>(parent)
    , m_store(store)
    , m_clock(clock)
    , m_regenerateBlocks(std::move(regenerateBlocks))
    , m_requestedDay(clock.now())
    , m_trailingRefresh(clock.createTimer())
{
    m_trailingRefresh->setSingleShot(true);
    m_trailingRefresh->setCallback([this] {
        if (isShowingToday())
            refreshTracks();
    });
    connect(&bus, &ChangeBus::tablesChanged, this, &HomeDataState::tablesChanged);
}

HomeDataState::~HomeDataState() = default;

const HomeData* HomeDataState::heldData() const
{
    const auto& s = state();
    return s.hasValue() && !s.hasError() ? &*s.value() : nullptr;
}

bool HomeDataState::isShowingToday() const
{
    return m_requestedDay.date() == m_clock.now().date();
}

QCoro::Task<HomeData> HomeDataState::build()
{
    return fetchData(m_requestedDay);
}

QCoro::Task<> HomeDataState::updateDate(QDateTime date)
{
    m_requestedDay = std::move(date);
    return reload();
}

void HomeDataState::selectDevice(const QString& name)
{
    if (const HomeData* held = heldData()) {
        HomeData data = *held;
        data.selectedDevice = name;
        publish(std::move(data));
    }
}

QHash<QString, QString> HomeDataState::deviceNames(const QList<UsageEvent>& events)
{
    return home::deviceNames(events, [this](const QString& key) { return m_store.getAliasByKey(key); });
}

QList<ActivityBlock> HomeDataState::activityBlocks(const QDate& day)
{
    return m_store.getActivityBlocksForDate(formatDate(day));
}

QCoro::Task<HomeData> HomeDataState::fetchData(QDateTime date)
{
    const QDateTime loadInstant = m_clock.now();
    const QDate day = date.date();
    const home::ColorMap colors = colorMap(m_store);

    QList<Tasks> categories;
    QList<Tasks> todos;
    try {
        categories = m_store.getTasksByType(u"category"_s);
        todos = m_store.getTasksByType(u"todo"_s);
    } catch (const std::exception& e) {
        AppLogService::add(u"Failed to fetch tasks"_s, u"Home"_s, {{u"error"_s, errorText(e)}});
        categories.clear();
        todos.clear();
    }
    todos = home::withRunningTime(std::move(todos), loadInstant);

    const QList<TaskSession> sessions = m_store.getTaskSessionsForDate(day);
    const QList<UsageEvent> events = m_store.getUsageEventsForDate(day);
    const QHash<QString, QString> names = deviceNames(events);

    TimelineTrack taskTrack = home::buildTaskTrack(sessions, todos, day, m_clock.now());
    QList<TimelineTrack> deviceTracks =
        home::buildDeviceTracks(events, colors, names, m_store.currentDeviceId());

    // A past day whose events changed after its blocks were built gets its blocks again; today's blocks are
    // left to the background job.
    if (day != loadInstant.date() && !events.isEmpty() && m_regenerateBlocks) {
        qint64 newestBlock = 0;
        for (const ActivityBlock& block : activityBlocks(day))
            newestBlock = std::max(newestBlock, block.localUpdatedAt);
        if (newestBlock < m_store.getMaxEventTimestampForDate(day)) {
            QPointer<HomeDataState> self(this);
            try {
                co_await m_regenerateBlocks(date);
            } catch (const std::exception& e) {
                AppLogService::add(u"Activity blocks could not be rebuilt"_s, u"Home"_s, {{u"error"_s, errorText(e)}});
            }
            if (!self)
                throw std::runtime_error("The home page was closed");
        }
    }

    HomeData data;
    data.date = date;
    data.devices = home::deviceChoices(events, names);
    const HomeData* held = heldData();
    data.selectedDevice = held ? held->selectedDevice : HomeData::kAllDevices;
    data.tracks = {std::move(taskTrack), home::buildActivityTrack(activityBlocks(day), colors)};
    data.tracks.append(std::move(deviceTracks));
    data.summary = home::calculateSummary(sessions, todos, day, m_clock.now());
    data.categories = std::move(categories);
    data.todoTasks.reserve(todos.size());
    for (Tasks& task : todos) {
        if (task.status != QLatin1String("completed"))
            data.todoTasks.append(std::move(task));
    }
    data.fetchedAt = loadInstant;
    co_return data;
}

void HomeDataState::tablesChanged(const QSet<QString>& tables)
{
    if (tables.intersects(kWatchedTables))
        onSyncEvent();
}

void HomeDataState::onSyncEvent()
{
    if (!isShowingToday())
        return;
    const qint64 wait = m_lastTrackRefreshMs + kTrackRefreshIntervalMs - m_clock.nowMs();
    if (wait <= 0) {
        m_trailingRefresh->stop();
        refreshTracks();
    } else if (!m_trailingRefresh->isActive()) {
        // The last event of a burst still gets its refresh, once the interval has passed.
        m_trailingRefresh->start(std::chrono::milliseconds(wait));
    }
}

void HomeDataState::refreshTracks()
{
    m_lastTrackRefreshMs = m_clock.nowMs();
    const HomeData* held = heldData();
    if (!held)
        return;
    try {
        const QDate day = held->date.date();
        const home::ColorMap colors = colorMap(m_store);
        const QList<TaskSession> sessions = m_store.getTaskSessionsForDate(day);
        const QList<UsageEvent> events = m_store.getUsageEventsForDate(day);
        const QList<Tasks> todos = m_store.getTasksByType(u"todo"_s);
        const QHash<QString, QString> names = deviceNames(events);
        const QDateTime now = m_clock.now();

        HomeData data = *held;
        data.tracks = {home::buildTaskTrack(sessions, todos, day, now),
                       home::buildActivityTrack(activityBlocks(day), colors)};
        data.tracks.append(home::buildDeviceTracks(events, colors, names, m_store.currentDeviceId()));
        data.summary = home::calculateSummary(sessions, todos, day, now);
        publish(std::move(data));
    } catch (const std::exception& e) {
        AppLogService::add(u"Home timeline refresh failed"_s, u"Home"_s, {{u"error"_s, errorText(e)}});
    }
}

std::optional<QString> HomeDataState::setShownStatus(const QString& id, const QString& status)
{
    const HomeData* held = heldData();
    if (!held)
        return std::nullopt;
    HomeData data = *held;
    for (Tasks& task : data.todoTasks) {
        if (task.id == id) {
            QString previous = std::exchange(task.status, status);
            publish(std::move(data));
            return previous;
        }
    }
    return std::nullopt;
}

QCoro::Task<> HomeDataState::runTaskAction(QString id, QString status, std::function<void()> storeStep)
{
    const std::optional<QString> previous = setShownStatus(id, status);
    std::exception_ptr failure;
    try {
        storeStep();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Show the stored status again at once; the reload picks up a step that was half done (a running task
        // stopped before its completion was refused).
        if (previous)
            setShownStatus(id, *previous);
        co_await reload();
        std::rethrow_exception(failure);
    }
    co_await reload();
}

QCoro::Task<> HomeDataState::startTask(QString id)
{
    return runTaskAction(id, u"running"_s, [this, id] { m_store.startTask(id); });
}

QCoro::Task<> HomeDataState::pauseTask(QString id)
{
    return runTaskAction(id, u"paused"_s, [this, id] { m_store.pauseTask(id); });
}

QCoro::Task<> HomeDataState::resumeTask(QString id)
{
    return runTaskAction(id, u"running"_s, [this, id] { m_store.resumeTask(id); });
}

QCoro::Task<> HomeDataState::completeTask(QString id)
{
    return runTaskAction(id, u"completed"_s, [this, id] {
        const std::optional<Tasks> task = m_store.getTaskById(id);
        if (task && task->status == QLatin1String("running"))
            m_store.stopTask(id);
        m_store.updateTaskStatus(id, u"completed"_s);
    });
}

} // namespace orvane
