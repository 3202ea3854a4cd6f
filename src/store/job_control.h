#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

namespace orvane {

// Thrown by a long job that stopped because it was asked to; whatever it wrote is undone by its transaction.
class JobCancelled final : public std::runtime_error {
public:
    JobCancelled() : std::runtime_error("cancelled") {}
};

// Called by a long write between two of its transactions, with none open: the jobs waiting meanwhile run then.
using SliceBreak = std::function<void()>;

// The link between a long job on the database worker and the window that started it: the window asks for a
// stop and reads how far the job got; the job checks for the stop between rows and counts what it did. Every
// member may be called from either thread. Shared by both sides (std::shared_ptr), so that neither outlives it.
class JobControl final {
public:
    struct Progress {
        qint64 done = 0;
        qint64 total = 0; // 0: not known yet
        QString table;    // the table being worked on; empty while the job is not at a table
    };

    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    void throwIfCancelled() const
    {
        if (isCancelled())
            throw JobCancelled();
    }

    // A new stretch of work: done starts again from 0.
    void start(qint64 total, QString table = {})
    {
        const std::lock_guard lock(m_mutex);
        m_table = std::move(table);
        m_total.store(total, std::memory_order_relaxed);
        m_done.store(0, std::memory_order_relaxed);
    }
    void setTable(QString table)
    {
        const std::lock_guard lock(m_mutex);
        m_table = std::move(table);
    }
    void advance(qint64 count = 1) { m_done.fetch_add(count, std::memory_order_relaxed); }
    void setDone(qint64 done) { m_done.store(done, std::memory_order_relaxed); }

    Progress progress() const
    {
        const std::lock_guard lock(m_mutex);
        return {m_done.load(std::memory_order_relaxed), m_total.load(std::memory_order_relaxed), m_table};
    }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    mutable std::mutex m_mutex; // guards m_table
    QString m_table;
};

// Between two rows of an export or an import: stops a cancelled job, counts the row. Without a control, nothing.
inline void rowDone(JobControl* control)
{
    if (!control)
        return;
    control->throwIfCancelled();
    control->advance();
}

} // namespace orvane
