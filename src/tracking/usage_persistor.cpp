#include "tracking/usage_persistor.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/error_text.h"
#include "core/spawn.h"
#include "store/database_worker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kFlushInterval = 10s;

// The functions below run on the worker's thread, inside jobs.

void writeEvents(SqliteService& store, const QList<UsageEvent>& events)
{
    try {
        store.usageEvents().insertEvents(events);
    } catch (const std::exception& e) {
        store.noteFailure(e);
        AppLogService::add(u"Usage batch write failed"_s, u"sqlite"_s,
                           {{u"error"_s, errorText(e)}, {u"count"_s, int(events.size())}});
        throw;
    }
}

// Returns the store's error when the batch went to the spool instead; throws only when the store refused the
// batch and the spool could not keep it.
QString writeOrSpool(SqliteService& store, const UsageSpool& spool, const QList<UsageEvent>& batch)
{
    try {
        writeEvents(store, batch);
    } catch (const std::exception& e) {
        spool.append(batch);
        return errorText(e);
    }
    return {};
}

void replaySpool(SqliteService& store, const UsageSpool& spool)
{
    spool.replay([&store](const QList<UsageEvent>& events) { writeEvents(store, events); });
}

// The periodic write: what the spool holds first, so that events reach the store in the order they happened,
// then the batch. Returns the store's or the spool's error when anything is left outside the store; throws only
// when the batch could be kept neither in the store nor in the spool.
QString writeSpoolThenBatch(SqliteService& store, const UsageSpool& spool, const QList<UsageEvent>& batch)
{
    QString problem;
    try {
        spool.replay([&store, &problem](const QList<UsageEvent>& events) {
            try {
                writeEvents(store, events);
            } catch (const std::exception& e) {
                problem = errorText(e);
                throw; // the spool keeps them
            }
        });
    } catch (const std::exception& e) {
        problem = errorText(e);
    }
    if (batch.isEmpty())
        return problem;
    const QString refused = writeOrSpool(store, spool, batch);
    return refused.isEmpty() ? problem : refused;
}

} // namespace

UsagePersistor::UsagePersistor(DatabaseWorker& store, const Clock& clock, QString spoolPath, QObject* parent)
    : QObject(parent), m_store(store), m_spool(std::move(spoolPath)), m_timer(clock.createTimer())
{
    m_timer->setCallback([this] {
        m_flushWanted = true;
        flushOnce();
    });
}

UsagePersistor::~UsagePersistor() = default;

void UsagePersistor::start()
{
    if (m_timer->isActive())
        return;
    m_timer->start(kFlushInterval);
    spawn(replayAtStart(), u"usage_spool_replay"_s);
}

void UsagePersistor::flushAll()
{
    // The batch on its way ends first and its caller resumes: a batch it could not keep is back in the buffer.
    while (m_writing) {
        m_store.wait([](SqliteService&) {});
        QCoreApplication::sendPostedEvents(&m_store, QEvent::MetaCall);
    }
    QList<QList<UsageEvent>> batches;
    while (!m_buffer.isEmpty()) {
        batches.append(m_buffer.first(std::min(kBatchSize, m_buffer.size())));
        m_buffer.remove(0, batches.last().size());
    }
    // The buffer is written even when the spool cannot be read.
    auto [notKept, problem] = m_store.wait([spool = m_spool, batches](SqliteService& store) {
        QString problem;
        try {
            replaySpool(store, spool);
        } catch (const std::exception& e) {
            problem = errorText(e);
        }
        QList<UsageEvent> notKept;
        for (const QList<UsageEvent>& batch : batches) {
            try {
                if (const QString refused = writeOrSpool(store, spool, batch); !refused.isEmpty())
                    problem = refused;
            } catch (const std::exception& e) {
                problem = errorText(e);
                notKept += batch;
            }
        }
        return std::pair(notKept, problem);
    });
    if (!notKept.isEmpty())
        AppLogService::add(u"Usage batch kept in memory"_s, u"sqlite"_s,
                           {{u"error"_s, problem}, {u"count"_s, int(notKept.size())}});
    m_buffer = notKept;
    setStorageError(problem);
}

qint64 UsagePersistor::bufferedSeconds() const
{
    qint64 seconds = 0;
    for (const UsageEvent& event : m_buffer)
        seconds += std::max<qint64>(event.durationSeconds, 0);
    return seconds;
}

void UsagePersistor::add(const UsageEvent& event)
{
    m_buffer.append(event);
    if (m_buffer.size() >= kBatchSize && m_storageError.isEmpty())
        flushOnce();
}

void UsagePersistor::flushOnce()
{
    if (m_writing)
        return; // the buffer waits for the batch on its way
    QList<UsageEvent> batch = m_buffer.first(std::min(kBatchSize, m_buffer.size()));
    m_buffer.remove(0, batch.size());
    if (m_buffer.isEmpty())
        m_flushWanted = false;
    if (batch.isEmpty() && m_storageError.isEmpty())
        return; // while storing fails, the periodic flush also retries what the spool holds
    m_writing = true;
    spawn(writeBatch(std::move(batch)), u"usage_batch"_s);
}

QCoro::Task<> UsagePersistor::writeBatch(QList<UsageEvent> batch)
{
    QPointer self(this);
    auto job = [spool = m_spool, batch](SqliteService& store) { return writeSpoolThenBatch(store, spool, batch); };
    QString problem;
    bool kept = true;
    try {
        problem = co_await m_store.run(std::move(job));
    } catch (const std::exception& e) {
        problem = errorText(e);
        kept = false;
    }
    if (!self)
        co_return;
    m_writing = false;
    if (!kept) {
        // Neither the store nor the spool took the batch: it waits in memory, in front, for the next flush.
        AppLogService::add(u"Usage batch kept in memory"_s, u"sqlite"_s,
                           {{u"error"_s, problem}, {u"count"_s, int(batch.size())}});
        m_buffer = batch + m_buffer;
    }
    setStorageError(problem);
    if (!m_storageError.isEmpty())
        m_flushWanted = false; // the next retry waits for the timer
    else if (m_flushWanted || m_buffer.size() >= kBatchSize)
        flushOnce();
}

QCoro::Task<> UsagePersistor::replayAtStart()
{
    QPointer self(this);
    auto job = [spool = m_spool](SqliteService& store) { return writeSpoolThenBatch(store, spool, {}); };
    const QString problem = co_await m_store.run(std::move(job));
    if (self && !problem.isEmpty())
        setStorageError(problem); // success says nothing about a batch that failed meanwhile
}

void UsagePersistor::setStorageError(const QString& error)
{
    const bool wasFailing = !m_storageError.isEmpty();
    m_storageError = error;
    if (wasFailing != !error.isEmpty())
        emit storageFailingChanged(!error.isEmpty());
}

} // namespace orvane
