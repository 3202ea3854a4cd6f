#pragma once

#include "core/data_generation.h"
#include "core/row_intake.h"
#include "store/database_worker.h"

#include <QString>

#include <optional>
#include <utility>

namespace orvane {

// The store as work done on behalf of one generation of the local data sees it (see DataGeneration): every job
// carries the generation in which the work read or asked, not the one of its hand-over, and the worker refuses it
// once that generation has ended. Take one where the work reads or asks,
// and keep it for all the work's writes and calls:
//
//     const BoundStore store(m_store, u"categoriser"_s);   // stamps the generation of now
//     const Pending found = co_await store.run(std::move(read));
//     store.ensureCurrent(u"ai-proxy"_s);                   // before a call that carries what was read
//     co_await store.run(std::move(write));                 // refused once the data has been cleared
class BoundStore final {
public:
    BoundStore(DatabaseWorker& store, QString work)
        : BoundStore(store, store.dataGeneration().stamp(), std::move(work))
    {
    }
    BoundStore(DatabaseWorker& store, DataGeneration::Stamp stamp, QString work)
        : m_store(&store), m_stamp(std::move(stamp)), m_work(std::move(work))
    {
    }
    // Work that brings rows from the network (a realtime channel, a sync round), with the session it subscribed or
    // asked under: see writeRowsIn().
    BoundStore(DatabaseWorker& store, DataGeneration::Stamp stamp, QString work, RowIntake::Stamp rows)
        : m_store(&store), m_stamp(std::move(stamp)), m_work(std::move(work)), m_rows(std::move(rows))
    {
    }

    template<typename Job>
    QCoro::Task<DatabaseWorker::ResultOf<Job>> run(Job job, ChangeOrigin origin = ChangeOrigin::Local,
                                                   JobLane lane = JobLane::Foreground) const
    {
        return m_store->run(std::move(job), JobStamp{m_stamp, m_work}, origin, lane);
    }

    // The one way rows from the network are written: refused as well once the session the work subscribed or asked
    // under has ended, or while the account is held (see RowIntake), checked on the worker right before it runs.
    // Work bound without a session takes no rows in.
    template<typename Job>
    QCoro::Task<DatabaseWorker::ResultOf<Job>> writeRowsIn(Job job, JobLane lane = JobLane::Foreground) const
    {
        if (!m_rows)
            throw RowsRefusedError();
        return m_store->run(std::move(job), JobStamp{m_stamp, m_work, m_rows}, ChangeOrigin::Remote, lane);
    }

    // A long write in slices (see DatabaseWorker::runSliced), checked again after every pause, in which the clear
    // may have run: the slices still to come are refused.
    template<typename Job>
    QCoro::Task<DatabaseWorker::SlicedResultOf<Job>> runSliced(Job job, ChangeOrigin origin = ChangeOrigin::Local) const
    {
        return m_store->runSliced(std::move(job), JobStamp{m_stamp, m_work}, origin);
    }

    // Refuses (logs and throws PastGenerationError) once the generation has ended; `what` names the step.
    void ensureCurrent(const QString& what) const { m_stamp.ensureCurrent(m_work + QStringLiteral(": ") + what); }
    bool isCurrent() const { return m_stamp.isCurrent(); }
    // Whether rows the work brings in would be taken now (see writeRowsIn()).
    bool takesRowsIn() const { return m_stamp.isCurrent() && m_rows && m_rows->isOpen(); }
    // The user whose rows the work brings in: the one signed in under the session it subscribed or asked under
    // (empty for work bound without a session).
    QString rowsOwner() const { return m_rows ? m_rows->owner() : QString(); }
    const DataGeneration::Stamp& stamp() const { return m_stamp; }
    DatabaseWorker& worker() const { return *m_store; }

private:
    DatabaseWorker* m_store;
    DataGeneration::Stamp m_stamp;
    QString m_work;
    std::optional<RowIntake::Stamp> m_rows;
};

// A read that also gives the generation it read in, taken on the worker with the read itself, in order with any
// clear: what the read's data is later written back with is refused once that data has been cleared.
//
//     auto read = readInGeneration(DayEventsQuestion{day});
//     auto [readIn, answer] = co_await worker.run(std::move(read));
//     const BoundStore store(worker, readIn, u"data cleaner"_s);
template<typename Job>
auto readInGeneration(Job job)
{
    return [job = std::move(job)](SqliteService& store) mutable {
        return std::pair(store.dataGeneration().stamp(), job(store));
    };
}

} // namespace orvane
