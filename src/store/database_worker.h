#pragma once

#include "core/change_bus.h"
#include "core/data_generation.h"
#include "core/row_intake.h"
#include "store/job_control.h"
#include "store/snapshot_connection.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "store/table_transfer_store.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <type_traits>
#include <typeinfo>

namespace orvane {

class Clock;

// Where a job waits: bulk work (sync's table jobs, export, import) in the background lane, which the worker takes
// from only while no other job is queued, so that a page's load, a click's write and a tracking batch never
// queue behind it. Each lane keeps the order its jobs were asked in.
enum class JobLane { Foreground, Background };

// Whose work a job is (see DataGeneration): the generation it belongs to, and what the log line of its refusal calls
// it (the job's type when empty). A job given none belongs to the generation of the moment it was handed over.
// A job that writes rows from the network carries their session as well (see RowIntake): it is refused also once
// that session has ended or while the account is held.
struct JobStamp {
    DataGeneration::Stamp generation;
    QString work;
    std::optional<RowIntake::Stamp> rows = std::nullopt;
};

namespace detail {
// On the worker, right before a job runs (and after each pause of a sliced one): a job of a generation that has
// ended, or with rows that may no longer come in, is refused, logged with what it was, and throws
// PastGenerationError.
void refuseIfPast(const JobStamp& stamp, const std::type_info& job);

// What a job left behind: its value or the exception it threw. A failure is shown to the store, when given, so that
// it can follow what the failure says of its file.
template<typename R>
struct JobResult {
    std::optional<std::conditional_t<std::is_void_v<R>, char, R>> value; // unused for void
    std::exception_ptr error;
    template<typename Call>
    void run(Call&& call, SqliteService* store)
    {
        try {
            if constexpr (std::is_void_v<R>)
                call();
            else
                value.emplace(call());
        } catch (const PastGenerationError&) {
            error = std::current_exception(); // a refusal, which says nothing of the file
        } catch (const std::exception& e) {
            if (store)
                store->noteFailure(e);
            error = std::current_exception();
        } catch (...) {
            error = std::current_exception();
        }
    }
    R take()
    {
        if (error)
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<R>)
            return std::move(*value);
    }
};
} // namespace detail

// The one thread that owns the database connection. Every read and write of the store is a job run there, one at
// a time in the order asked (background jobs after the others, see JobLane), so operations and transactions
// never interleave and the interface thread never waits on SQLite. Long jobs hold no one up: a long write commits
// in slices with the waiting jobs run between them (runSliced), and a long read runs on a connection and a
// thread of its own (readSnapshot). The caller awaits the job's result (or its
// exception) and resumes on the thread that owns this object; the tables the job's committed writes touched are
// published on the change bus just before, tagged with the job's origin.
//
//     const TasksListAnswer tasks = co_await m_store.run(TasksListQuestion{});
//     co_await m_store.run(commands::StartTask{id});
//
// Sync jobs that merge downloaded rows or note what was uploaded pass ChangeOrigin::Remote, so that nothing
// uploads them back; bulk jobs pass JobLane::Background.
//
// Every job belongs to a generation of the local data (see DataGeneration): the one in its JobStamp, else the one
// of the moment it was handed over. Right before it runs, a job of a generation that has ended since is refused
// and its caller's await throws PastGenerationError: a refusal, not a failure of the store.
class DatabaseWorker final : public QObject {
    Q_OBJECT
public:
    DatabaseWorker(const Clock& clock, ChangeBus& bus, StoreOptions options = {}, QObject* parent = nullptr);
    // Runs the jobs still queued, closes the connection and ends the thread.
    ~DatabaseWorker() override;
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    template<typename Job>
    using ResultOf = std::invoke_result_t<Job&, SqliteService&>;

    template<typename Job>
    QCoro::Task<ResultOf<Job>> run(Job job, ChangeOrigin origin = ChangeOrigin::Local,
                                   JobLane lane = JobLane::Foreground)
    {
        return runStamped(std::move(job), handedOver(), typeid(Job), origin, lane);
    }
    // The same for work of the generation in the stamp (BoundStore passes its own).
    template<typename Job>
    QCoro::Task<ResultOf<Job>> run(Job job, JobStamp stamp, ChangeOrigin origin = ChangeOrigin::Local,
                                   JobLane lane = JobLane::Foreground)
    {
        return runStamped(std::move(job), std::move(stamp), typeid(Job), origin, lane);
    }

    // A long write that commits in slices: the job is handed, with the store, a pause to call between two of its
    // transactions (with none open), which runs the jobs asked meanwhile outside the background lane, a page's
    // load or a tracking batch, before the job goes on. The job itself waits in the background lane. A clear of the
    // local data may be among those jobs: the pause then throws PastGenerationError, and the job undoes what the
    // clear did not remove.
    template<typename Job>
    using SlicedResultOf = std::invoke_result_t<Job&, SqliteService&, const SliceBreak&>;
    template<typename Job>
    QCoro::Task<SlicedResultOf<Job>> runSliced(Job job, ChangeOrigin origin = ChangeOrigin::Local)
    {
        return runSliced(std::move(job), handedOver(), origin);
    }
    template<typename Job>
    QCoro::Task<SlicedResultOf<Job>> runSliced(Job job, JobStamp stamp, ChangeOrigin origin = ChangeOrigin::Local)
    {
        auto sliced = [this, stamp, job = std::move(job)](SqliteService& store) mutable {
            const SliceBreak pause = [this, &stamp] {
                runWaitingJobs();
                detail::refuseIfPast(stamp, typeid(Job));
            };
            return job(store, pause);
        };
        return runStamped(std::move(sliced), std::move(stamp), typeid(Job), origin, JobLane::Background);
    }

    // A long read (an export) on a read-only connection of its own, on a thread of its own, from one snapshot of
    // the file taken as it starts: the worker's jobs run meanwhile and the job sees none of their writes. An
    // in-memory store has no file to share: there the job runs on the worker, in the background lane.
    // Bound like a job: refused before it starts, stopped between two rows, and its result refused when it ends,
    // once the generation it belongs to has ended. A job whose result leaves something behind (an export's file)
    // undoes it in discard(result), called when its result is refused.
    template<typename Job>
    using SnapshotResultOf = std::invoke_result_t<Job&, TableTransferStore&>;
    template<typename Job>
    QCoro::Task<SnapshotResultOf<Job>> readSnapshot(Job job)
    {
        return readSnapshot(std::move(job), handedOver());
    }
    template<typename Job>
    QCoro::Task<SnapshotResultOf<Job>> readSnapshot(Job job, JobStamp stamp)
    {
        const std::type_info& named = typeid(Job);
        auto open = [](SqliteService& store) { store.open(); }; // the file exists, at the current schema
        JobStamp opening = stamp;
        co_await runStamped(std::move(open), std::move(opening), named, ChangeOrigin::Local, JobLane::Foreground);
        if (m_databasePath == u":memory:") {
            auto onWorker = [job = std::move(job)](SqliteService& store) mutable {
                TableTransferStore tables(store);
                return job(tables);
            };
            co_return co_await runStamped(std::move(onWorker), std::move(stamp), named, ChangeOrigin::Local,
                                          JobLane::Background);
        }
        auto result = std::make_shared<detail::JobResult<SnapshotResultOf<Job>>>();
        std::function<void(const QString&)> read = [result, stamp = std::move(stamp), named = &named,
                                                    job = std::optional<Job>(std::move(job)),
                                                    readers = &m_store.fileReaders()](const QString& path) mutable {
            const auto refuseIfPast = [&stamp, named] { detail::refuseIfPast(stamp, *named); };
            result->run(
                [&] {
                    const std::shared_lock fileInUse(*readers); // no replacement of the file while it is read
                    refuseIfPast();
                    SnapshotConnection connection(path);
                    TableTransferStore tables(connection.database());
                    tables.setRowCheck(refuseIfPast);
                    if constexpr (std::is_void_v<SnapshotResultOf<Job>>) {
                        (*job)(tables);
                        refuseIfPast();
                    } else {
                        SnapshotResultOf<Job> value = (*job)(tables);
                        try {
                            refuseIfPast(); // what was read is the cleared data's
                        } catch (const PastGenerationError&) {
                            if constexpr (requires { job->discard(value); })
                                job->discard(value);
                            throw;
                        }
                        return value;
                    }
                },
                nullptr);
            job.reset();
        };
        ReadAwaiter awaiter{this, &read};
        co_await awaiter;
        co_return result->take();
    }

    // Runs a job and blocks until it ended: for start-up before the window runs, the last writes at exit, and
    // test set-up. Never from a job.
    template<typename Job>
    ResultOf<Job> wait(Job job, ChangeOrigin origin = ChangeOrigin::Local)
    {
        auto result = std::make_shared<detail::JobResult<ResultOf<Job>>>();
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        enqueue({[result, &job, stamp = handedOver()](SqliteService& store) {
                     result->run(
                         [&] {
                             detail::refuseIfPast(stamp, typeid(Job));
                             return job(store);
                         },
                         &store);
                 },
                 [this, origin, &done](const QSet<QString>& changed) {
                     publishLater(changed, origin);
                     done.set_value();
                 }});
        finished.wait();
        return result->take();
    }

    // This device's id, stamped on the rows the store writes; read here without a job.
    const std::optional<QString>& currentDeviceId() const { return m_currentDeviceId; }
    void setCurrentDeviceId(std::optional<QString> deviceId);
    QString databasePath() const { return m_databasePath; }
    // Which account's data the store holds (see DataGeneration); read from any thread.
    const DataGeneration& dataGeneration() const { return m_dataGeneration; }
    ChangeBus& bus() const { return m_bus; } // where the jobs' changes are published

    // The file turned out damaged and is no longer written (see SqliteService::isDamaged); follows the store
    // on this object's thread, with damagedChanged.
    bool isDamaged() const { return m_damaged; }
    // Checks the file's pages as a job; a file that fails is marked damaged. Logs what it found and its cost.
    QCoro::Task<> checkFile();

    // Jobs asked for and not yet resumed; tests wait for it to reach zero.
    int pendingJobs() const { return m_pending; }

signals:
    void damagedChanged(bool damaged);
    // A job ended the data's generation (the data was cleared); on this object's thread, before the job's caller
    // resumes.
    void dataGenerationEnded();

private:
    friend class StoreInternals; // tests, benchmarks and the screenshot tool reach the store while no job runs

    struct Job {
        std::function<void(SqliteService&)> work;
        std::function<void(const QSet<QString>& changed)> done; // on the worker thread, once the work ended
    };

    struct Awaiter {
        DatabaseWorker* worker;
        std::function<void(SqliteService&)>* work;
        ChangeOrigin origin;
        JobLane lane;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { worker->post(std::move(*work), origin, lane, waiting); }
        void await_resume() const noexcept {}
    };

    struct ReadAwaiter {
        DatabaseWorker* worker;
        std::function<void(const QString&)>* read;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { worker->postRead(std::move(*read), waiting); }
        void await_resume() const noexcept {}
    };

    JobStamp handedOver() const { return {m_dataGeneration.stamp(), {}}; }

    // Every job goes through here: it is refused on the worker, right before it runs, once the stamp is past.
    template<typename Job>
    QCoro::Task<ResultOf<Job>> runStamped(Job job, JobStamp stamp, const std::type_info& named, ChangeOrigin origin,
                                          JobLane lane)
    {
        auto result = std::make_shared<detail::JobResult<ResultOf<Job>>>();
        // The job's captures (a page of rows, say) are freed on the worker once it ran: freeing them with the
        // coroutine's frame would cost the caller's thread, the interface thread included.
        std::function<void(SqliteService&)> work = [result, stamp = std::move(stamp), named = &named,
                                                    job = std::optional<Job>(std::move(job))](
                                                       SqliteService& store) mutable {
            result->run(
                [&] {
                    detail::refuseIfPast(stamp, *named);
                    return (*job)(store);
                },
                &store);
            job.reset();
        };
        // The awaiter only points at the work: g++ 12 may destroy an awaiter twice, even a named one.
        Awaiter awaiter{this, &work, origin, lane};
        co_await awaiter;
        co_return result->take();
    }

    void post(std::function<void(SqliteService&)> work, ChangeOrigin origin, JobLane lane,
              std::coroutine_handle<> waiting);
    void postRead(std::function<void(const QString&)> read, std::coroutine_handle<> waiting);
    void runReads();
    // On the worker, inside a sliced job's pause; then moves the log the slices grew into the file, so that no
    // commit pays for a checkpoint of the whole job's pages.
    void runWaitingJobs();
    void enqueue(Job job, JobLane lane = JobLane::Foreground);
    bool hasQueuedJobs() const; // under m_mutex
    // Blocks until no job is queued or running, the checkpoint after the last one included; false when `limit`
    // passed first. Nothing else asks for jobs meanwhile, since jobs are asked for on this object's thread.
    bool waitUntilIdle(std::chrono::milliseconds limit);
    void runJobs();
    bool runJob(Job& job); // true when it wrote
    void followDamage();
    void followGeneration();
    void checkpoint();
    void checkpointWith(void (SqliteService::*step)()); // logs a failure
    void giveBackFreedHeap();
    void publishLater(const QSet<QString>& changed, ChangeOrigin origin);

    ChangeBus& m_bus;
    SqliteService m_store;
    const DataGeneration& m_dataGeneration; // the store's own, for readers on other threads
    std::optional<QString> m_currentDeviceId;
    QString m_databasePath;
    int m_pending = 0;
    bool m_damaged = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::deque<Job> m_background; // taken only while m_queue is empty
    bool m_running = false;          // a job taken from a queue has not ended yet, nor the checkpoint after it
    std::condition_variable m_idle;  // with m_mutex: told whenever m_running ends
    bool m_stopping = false;
    bool m_stopped = false; // the thread has ended: late jobs run on the caller's thread
    bool m_wroteSinceCheckpoint = false; // the worker thread's own
    bool m_damageSeen = false;           // the worker thread's own
    quint64 m_generationSeen = 0;        // the worker thread's own
    static constexpr std::chrono::milliseconds kWorkWorthTrimming{100};
    static constexpr std::chrono::seconds kQuietBeforeTrim{1};
    std::chrono::steady_clock::duration m_workSinceTrim{}; // the worker thread's own
    std::thread m_thread;

    std::condition_variable m_readWake;          // with m_mutex
    std::deque<std::function<void()>> m_reads;  // long reads, run one after another on m_readThread
    std::thread m_readThread;                    // started by the first long read
};

} // namespace orvane
