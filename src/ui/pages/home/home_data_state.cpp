#include "ui/pages/home/home_data_state.h"

#include "core/app_log_service.h"
#include "core/change_bus.h"
#include "core/clock.h"
#include "core/date_format.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "store/commands/task_commands.h"
#include "store/database_worker.h"
#include "store/queries/home_day_query.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/pages/home/refresh_throttle.h"

#include <QPointer>

#include <exception>

namespace orvane {
namespace {

QCoro::Task<HomeDayAnswer> askDay(DatabaseWorker& store, QDate day)
{
    HomeDayQuestion question{day};
    co_return co_await store.run(std::move(question));
}

// The todos the day's list shows: those not completed.
QList<SharedTask> openTodos(QList<Tasks> todos)
{
    QList<SharedTask> open;
    open.reserve(todos.size());
    for (Tasks& task : todos) {
        if (task.status != QLatin1String("completed"))
            open.append(std::make_shared<const Tasks>(std::move(task)));
    }
    return open;
}

} // namespace

HomeDataState::HomeDataState(DatabaseWorker& store, const Clock& clock, ChangeBus& bus,
                             BlockRegenerator regenerateBlocks, CategoryColorSource colors, QObject* parent)
    : AsyncProvider<HomeData>(parent)
    , m_store(store)
    , m_clock(clock)
    , m_regenerateBlocks(std::move(regenerateBlocks))
    , m_colors(std::move(colors))
    , m_requestedDay(clock.now())
    , m_trackRefresh(std::make_unique<RefreshThrottle>(clock, kTrackRefreshIntervalMs, [this] {
        if (isShowingToday())
            spawn(refreshTracks(false), u"homeRefreshTracks"_s);
    }))
{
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

QCoro::Task<QHash<QString, QColor>> HomeDataState::categoryColors()
{
    if (!m_colors)
        co_return {};
    co_return co_await m_colors();
}

QCoro::Task<HomeData> HomeDataState::fetchData(QDateTime date)
{
    const QDateTime loadInstant = m_clock.now();
    const QDate day = date.date();
    QPointer<HomeDataState> self(this);
    const home::ColorMap colors = co_await categoryColors();
    if (!self)
        throw std::runtime_error("The home page was closed");
    HomeDayAnswer records = co_await askDay(m_store, day);
    if (!self)
        throw std::runtime_error("The home page was closed");
    if (records.tasksError)
        AppLogService::add(u"Failed to fetch tasks"_s, u"Home"_s, {{u"error"_s, *records.tasksError}});
    QList<Tasks> todos = home::withRunningTime(std::move(records.todos), loadInstant);
    const QHash<QString, QString> deviceNames = home::deviceNames(records.events, records.deviceAliases);

    TimelineTrack taskTrack = home::buildTaskTrack(records.sessions, todos, day, m_clock.now());
    QList<TimelineTrack> deviceTracks =
        home::buildDeviceTracks(records.events, colors, deviceNames, m_store.currentDeviceId());

    // A past day whose events changed after its blocks were built gets its blocks again; today's blocks are
    // left to the background job.
    if (day != loadInstant.date() && !records.events.isEmpty() && m_regenerateBlocks) {
        qint64 newestBlock = 0;
        for (const ActivityBlock& block : records.blocks)
            newestBlock = std::max(newestBlock, block.localUpdatedAt);
        if (newestBlock < records.newestEvent) {
            try {
                co_await m_regenerateBlocks(date);
            } catch (const std::exception& e) {
                logWorkFailure(u"Activity blocks could not be rebuilt"_s, u"Home"_s, e);
            }
            if (!self)
                throw std::runtime_error("The home page was closed");
            const QString dayKey = formatDate(day);
            DayBlocksQuestion question{dayKey};
            records.blocks = (co_await m_store.run(std::move(question))).blocks;
            if (!self)
                throw std::runtime_error("The home page was closed");
        }
    }

    HomeData data;
    data.date = date;
    data.devices = home::deviceChoices(records.events, deviceNames);
    const HomeData* held = heldData();
    data.selectedDevice = held ? held->selectedDevice : HomeData::kAllDevices;
    data.tracks = {std::move(taskTrack), home::buildActivityTrack(records.blocks, colors)};
    data.tracks.append(std::move(deviceTracks));
    data.summary = home::calculateSummary(records.sessions, todos, day, m_clock.now());
    data.categories = std::move(records.categories);
    data.todoTasks = openTodos(std::move(todos));
    data.fetchedAt = loadInstant;
    co_return data;
}

void HomeDataState::tablesChanged(const QSet<QString>& tables)
{
    if (tables.intersects(kTaskTables))
        spawn(refreshTracks(true), u"homeRefreshTracks"_s);
    else if (tables.intersects(kWatchedTables) && isShowingToday())
        m_trackRefresh->request();
}

QCoro::Task<> HomeDataState::refreshTracks(bool withTasks)
{
    const HomeData* before = heldData();
    if (!before)
        co_return;
    const QDate day = before->date.date();
    QPointer<HomeDataState> self(this);
    try {
        const home::ColorMap colors = co_await categoryColors();
        if (!self)
            co_return;
        HomeDayAnswer records = co_await askDay(m_store, day);
        if (!self)
            co_return;
        if (records.tasksError)
            throw std::runtime_error(records.tasksError->toStdString());
        const HomeData* held = heldData();
        if (!held || held->date.date() != day)
            co_return; // another day was loaded meanwhile
        const QDateTime now = m_clock.now();
        HomeData data = *held;
        data.tracks = {home::buildTaskTrack(records.sessions, records.todos, day, now),
                       home::buildActivityTrack(records.blocks, colors)};
        data.tracks.append(
            home::buildDeviceTracks(records.events, colors, home::deviceNames(records.events, records.deviceAliases),
                                    m_store.currentDeviceId()));
        data.summary = home::calculateSummary(records.sessions, records.todos, day, now);
        if (withTasks) {
            data.categories = records.categories;
            data.todoTasks = openTodos(home::withRunningTime(std::move(records.todos), now));
            data.fetchedAt = now;
        }
        publish(std::move(data));
    } catch (const std::exception& e) {
        logWorkFailure(u"Home timeline refresh failed"_s, u"Home"_s, e);
    }
}

std::optional<QString> HomeDataState::setShownStatus(const QString& id, const QString& status)
{
    const HomeData* held = heldData();
    if (!held)
        return std::nullopt;
    HomeData data = *held;
    for (SharedTask& task : data.todoTasks) {
        if (task->id == id) {
            auto shown = std::make_shared<Tasks>(*task);
            QString previous = std::exchange(shown->status, status);
            task = std::move(shown);
            publish(std::move(data));
            return previous;
        }
    }
    return std::nullopt;
}

template<typename Command>
QCoro::Task<> HomeDataState::runTaskAction(BoundStore store, QString id, QString status, Command command)
{
    const std::optional<QString> previous = setShownStatus(id, status);
    QPointer<HomeDataState> self(this);
    try {
        co_await store.run(std::move(command));
    } catch (...) {
        // Show the stored status again at once; a step that was half done (a running task stopped before its
        // completion was refused) reaches the bus like any other write.
        if (self && previous)
            setShownStatus(id, *previous);
        throw;
    }
}

QCoro::Task<> HomeDataState::startTask(QString id)
{
    return runTaskAction(BoundStore(m_store, u"home task"_s), id, u"running"_s, commands::StartTask{id});
}

QCoro::Task<> HomeDataState::pauseTask(QString id)
{
    return runTaskAction(BoundStore(m_store, u"home task"_s), id, u"paused"_s, commands::PauseTask{id});
}

QCoro::Task<> HomeDataState::resumeTask(QString id)
{
    return runTaskAction(BoundStore(m_store, u"home task"_s), id, u"running"_s, commands::ResumeTask{id});
}

QCoro::Task<> HomeDataState::completeTask(BoundStore store, QString id)
{
    return runTaskAction(std::move(store), id, u"completed"_s, commands::CompleteTask{id});
}

} // namespace orvane
