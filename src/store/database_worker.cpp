#include "store/database_worker.h"

#include "core/app_log_service.h"
#include "core/type_name.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QEvent>

using namespace Qt::StringLiterals;

namespace orvane {

void detail::refuseIfPast(const JobStamp& stamp, const std::type_info& job)
{
    const auto named = [&] { return stamp.work.isEmpty() ? typeName(job) : stamp.work; };
    if (!stamp.generation.isCurrent())
        stamp.generation.ensureCurrent(named());
    if (stamp.rows && !stamp.rows->isOpen())
        stamp.rows->ensureOpen(named());
}

DatabaseWorker::DatabaseWorker(const Clock& clock, ChangeBus& bus, StoreOptions options, QObject* parent)
    : QObject(parent), m_bus(bus), m_store(clock, std::move(options)), m_dataGeneration(m_store.dataGeneration()),
      m_databasePath(m_store.databasePath())
{
    m_generationSeen = m_dataGeneration.stamp().number();
    m_thread = std::thread([this] { runJobs(); });
}

DatabaseWorker::~DatabaseWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_readWake.notify_one();
    m_thread.join();
    if (m_readThread.joinable())
        m_readThread.join();
    m_stopped = true;
    // Awaiting tasks resume now, so that none is left suspended; a job one of them still asks for runs here.
    for (int round = 0; m_pending > 0 && round < 1000; ++round)
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void DatabaseWorker::setCurrentDeviceId(std::optional<QString> deviceId)
{
    m_currentDeviceId = deviceId;
    enqueue({[deviceId](SqliteService& store) { store.setCurrentDeviceId(deviceId); }, {}});
}

void DatabaseWorker::post(std::function<void(SqliteService&)> work, ChangeOrigin origin, JobLane lane,
                          std::coroutine_handle<> waiting)
{
    ++m_pending;
    enqueue({std::move(work), [this, origin, waiting](const QSet<QString>& changed) {
                 QMetaObject::invokeMethod(
                     this,
                     [this, changed, origin, waiting] {
                         --m_pending;
                         m_bus.publish(changed, origin);
                         waiting.resume();
                     },
                     Qt::QueuedConnection);
             }},
            lane);
}

void DatabaseWorker::postRead(std::function<void(const QString&)> read, std::coroutine_handle<> waiting)
{
    ++m_pending;
    std::function<void()> job = [this, read = std::move(read), waiting] {
        read(m_databasePath);
        QMetaObject::invokeMethod(
            this,
            [this, waiting] {
                --m_pending;
                waiting.resume();
            },
            Qt::QueuedConnection);
    };
    if (m_stopped) {
        job();
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_reads.push_back(std::move(job));
        if (!m_readThread.joinable())
            m_readThread = std::thread([this] { runReads(); });
    }
    m_readWake.notify_one();
}

void DatabaseWorker::runReads()
{
    for (;;) {
        std::function<void()> read;
        {
            std::unique_lock lock(m_mutex);
            m_readWake.wait(lock, [this] { return m_stopping || !m_reads.empty(); });
            if (m_reads.empty())
                return; // stopping, and every read asked for has run
            read = std::move(m_reads.front());
            m_reads.pop_front();
        }
        read();
    }
}

void DatabaseWorker::runWaitingJobs()
{
    for (;;) {
        Job job;
        {
            const std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                break;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_wroteSinceCheckpoint |= runJob(job);
    }
    // After the waiting jobs, which have waited for the slice already.
    checkpointWith(&SqliteService::checkpointGrownLog);
}

void DatabaseWorker::publishLater(const QSet<QString>& changed, ChangeOrigin origin)
{
    if (!changed.isEmpty())
        QMetaObject::invokeMethod(this, [this, changed, origin] { m_bus.publish(changed, origin); }, Qt::QueuedConnection);
}

void DatabaseWorker::enqueue(Job job, JobLane lane)
{
    if (m_stopped) {
        runJob(job);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        (lane == JobLane::Background ? m_background : m_queue).push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DatabaseWorker::runJobs()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            const auto wanted = [this] { return m_stopping || hasQueuedJobs(); };
            // After heavy work, once the app has let go of the results too (a quiet second), the heap gives back
            // what they took.
            if (m_workSinceTrim >= kWorkWorthTrimming && !m_wake.wait_for(lock, kQuietBeforeTrim, wanted)) {
                lock.unlock();
                giveBackFreedHeap();
                continue;
            }
            m_wake.wait(lock, wanted);
            if (!hasQueuedJobs())
                return; // stopping, and every job asked for has run
            std::deque<Job>& lane = m_queue.empty() ? m_background : m_queue;
            job = std::move(lane.front());
            lane.pop_front();
            m_running = true;
        }
        const auto started = std::chrono::steady_clock::now();
        m_wroteSinceCheckpoint |= runJob(job);
        m_workSinceTrim += std::chrono::steady_clock::now() - started;
        bool idle = false;
        {
            const std::lock_guard lock(m_mutex);
            idle = !hasQueuedJobs();
        }
        if (idle && m_wroteSinceCheckpoint)
            checkpoint();
        {
            const std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_idle.notify_all();
    }
}

bool DatabaseWorker::hasQueuedJobs() const
{
    return !m_queue.empty() || !m_background.empty();
}

bool DatabaseWorker::waitUntilIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, limit, [this] { return !m_running && !hasQueuedJobs(); });
}

// A read of a year builds and frees tens of megabytes, which the heap would otherwise keep for the life of the
// process. Trimming takes a few milliseconds and runs only while no job waits.
void DatabaseWorker::giveBackFreedHeap()
{
    m_workSinceTrim = {};
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool DatabaseWorker::runJob(Job& job)
{
    m_store.renewLockPatience();
    job.work(m_store);
    followDamage(); // before the caller resumes, so that it finds the store as the job left it
    followGeneration();
    const QSet<QString> changed = m_store.takeChangedTables();
    if (job.done)
        job.done(changed);
    return !changed.isEmpty();
}

void DatabaseWorker::followDamage()
{
    const bool damaged = m_store.isDamaged();
    if (damaged == m_damageSeen)
        return;
    m_damageSeen = damaged;
    const auto publish = [this, damaged] {
        m_damaged = damaged;
        emit damagedChanged(damaged);
    };
    if (m_stopped)
        publish();
    else
        QMetaObject::invokeMethod(this, publish, Qt::QueuedConnection);
}

void DatabaseWorker::followGeneration()
{
    const quint64 generation = m_dataGeneration.stamp().number();
    if (generation == m_generationSeen)
        return;
    m_generationSeen = generation;
    if (m_stopped)
        emit dataGenerationEnded();
    else
        QMetaObject::invokeMethod(this, [this] { emit dataGenerationEnded(); }, Qt::QueuedConnection);
}

QCoro::Task<> DatabaseWorker::checkFile()
{
    try {
        auto check = [](SqliteService& store) {
            const auto started = std::chrono::steady_clock::now();
            const QStringList problems = store.quickCheck();
            return std::pair(problems, std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - started).count());
        };
        const auto [problems, ms] = co_await run(std::move(check));
        AppLogService::logSystem(problems.isEmpty() ? u"SQLite database checked"_s : u"SQLite database check failed"_s,
                                 {{u"ms"_s, qint64(ms)}, {u"problems"_s, problems.mid(0, 10).join(u"; "_s)}});
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"SQLite database check failed"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

// Checkpoints wait until nothing is queued (in a long write, for the pause between two slices), so that no
// write waits for a large one.
void DatabaseWorker::checkpoint()
{
    m_wroteSinceCheckpoint = false;
    checkpointWith(&SqliteService::checkpointIdle);
}

void DatabaseWorker::checkpointWith(void (SqliteService::*step)())
{
    try {
        (m_store.*step)();
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"SQLite checkpoint failed"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

} // namespace orvane
