#include "tracking/usage_persistor.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/error_text.h"
#include "core/retry_backoff.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kFlushInterval = 10s;
constexpr std::chrono::milliseconds kFirstRetry = 1s; // doubled after each failed retry, below the flush interval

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

void logDropped(qsizetype count, const QString& from)
{
    if (count > 0)
        AppLogService::logSystem(u"Usage events of cleared data dropped"_s,
                                 {{u"count"_s, int(count)}, {u"from"_s, from}});
}

// Returns the store's error when the batch went to the spool instead; throws only when the store refused the
// batch and the spool could not keep it.
QString writeOrSpool(SqliteService& store, const UsageSpool& spool, const std::optional<LocalDataId>& data,
                     const QList<UsageEvent>& batch)
{
    try {
        writeEvents(store, batch);
    } catch (const std::exception& e) {
        spool.append(batch, data ? data->id : QString());
        return errorText(e);
    }
    return {};
}

// The id of the data of the generation of now (see LocalDataId), read once per generation by the first job that
// runs in it: the clear that starts a generation gives the data its new id. Throws while the store cannot say.
const LocalDataId& dataOf(SqliteService& store, UsagePersistor::DataOfGeneration& known,
                          const DataGeneration::Stamp& generation)
{
    if (known.generation != generation.number()) {
        try {
            known.data = store.account().localDataId();
        } catch (const std::exception& e) {
            store.noteFailure(e);
            throw;
        }
        known.generation = generation.number();
    }
    return known.data;
}

// The periodic write: what the spool holds first, so that events reach the store in the order they happened,
// then the batch. Returns the store's or the spool's error when anything is left outside the store; throws only
// when the batch could be kept neither in the store nor in the spool. While the store cannot say which data it
// holds, the spool stays as it is and the batch is spooled without an id.
QString writeSpoolThenBatch(SqliteService& store, const UsageSpool& spool, UsagePersistor::DataOfGeneration& known,
                            const DataGeneration::Stamp& generation, const QList<UsageEvent>& batch)
{
    QString problem;
    std::optional<LocalDataId> data;
    try {
        data = dataOf(store, known, generation);
        const auto write = [&store, &problem](const QList<UsageEvent>& events) {
            try {
                writeEvents(store, events);
            } catch (const std::exception& e) {
                problem = errorText(e);
                throw; // the spool keeps them
            }
        };
        logDropped(spool.replay(write, *data), u"spool"_s); // of data cleared since, in this process or an earlier one
    } catch (const std::exception& e) {
        problem = errorText(e);
    }
    if (batch.isEmpty())
        return problem;
    const QString refused = writeOrSpool(store, spool, data, batch);
    return refused.isEmpty() ? problem : refused;
}

// The job that writes what the spool holds, then the events (none: the spool alone); see writeSpoolThenBatch.
// It runs on the worker's thread and so in order with the clearing: it is refused once the generation its events
// were made in has ended (PastGenerationError).
auto writeJob(const UsageSpool& spool, std::shared_ptr<UsagePersistor::DataOfGeneration> known,
              QList<UsageEvent> events, DataGeneration::Stamp generation)
{
    return [spool, known = std::move(known), events = std::move(events),
            generation = std::move(generation)](SqliteService& store) {
        generation.ensureCurrent(u"usage events"_s);
        return writeSpoolThenBatch(store, spool, *known, generation, events);
    };
}

} // namespace

UsagePersistor::UsagePersistor(DatabaseWorker& store, const Clock& clock, QString spoolPath, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_spool(std::move(spoolPath))
    , m_dataOfGeneration(std::make_shared<DataOfGeneration>())
    , m_timer(clock.createTimer())
    , m_retry(clock.createTimer())
{
    m_timer->setCallback([this] {
        m_flushWanted = true;
        flushOnce();
    });
    m_retry->setSingleShot(true);
    m_retry->setCallback([this] { flushOnce(); });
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
    QList<Batch> batches;
    while (!m_buffer.isEmpty())
        batches.append(takeFromBuffer(kBatchSize));
    QString problem;
    bool spoolSeenTo = false; // by a job of the data of now
    const auto write = [&](const Batch& batch) {
        try {
            if (const QString refused = m_store.wait(writeJob(m_spool, m_dataOfGeneration, batch.events,
                                                              batch.generation));
                !refused.isEmpty())
                problem = refused;
            spoolSeenTo = true;
        } catch (const PastGenerationError&) {
            // Made before a clear: the events went with the cleared data.
        } catch (const std::exception& e) {
            problem = errorText(e);
            keepInMemory(batch, problem, false);
        }
    };
    for (const Batch& batch : batches)
        write(batch);
    // With nothing buffered, or only events of cleared data, the spool is still seen to.
    if (!spoolSeenTo)
        write(Batch{{}, generationOfNow()});
    setStorageError(problem);
}

qint64 UsagePersistor::bufferedSeconds() const
{
    qint64 seconds = 0;
    for (const UsageEvent& event : m_buffer)
        seconds += std::max<qint64>(event.durationSeconds, 0);
    return seconds;
}

void UsagePersistor::add(const UsageEvent& event, const DataGeneration::Stamp& generation)
{
    keep(Batch{{event}, generation}, false);
    if (m_buffer.size() >= kBatchSize && m_storageError.isEmpty())
        flushOnce();
}

void UsagePersistor::flushOnce()
{
    if (m_writing)
        return; // the buffer waits for the batch on its way
    Batch batch = takeFromBuffer(kBatchSize);
    if (m_buffer.isEmpty())
        m_flushWanted = false;
    if (batch.events.isEmpty() && m_storageError.isEmpty())
        return; // while storing fails, the periodic flush also retries what the spool holds
    m_writing = true;
    spawn(writeBatch(std::move(batch)), u"usage_batch"_s);
}

QCoro::Task<> UsagePersistor::writeBatch(Batch batch)
{
    QPointer self(this);
    auto job = writeJob(m_spool, m_dataOfGeneration, batch.events, batch.generation);
    QString problem;
    bool kept = true;
    bool ofClearedData = false;
    try {
        problem = co_await m_store.run(std::move(job));
    } catch (const PastGenerationError&) {
        ofClearedData = true; // made before a clear: the events went with the cleared data, and nothing failed
    } catch (const std::exception& e) {
        problem = errorText(e);
        kept = false;
    }
    if (!self)
        co_return;
    m_writing = false;
    if (!kept)
        keepInMemory(std::move(batch), problem, true); // in front, for the next flush
    if (!ofClearedData)
        setStorageError(problem);
    retryAfterFailure();
    if (!m_storageError.isEmpty())
        m_flushWanted = false; // the next retry waits for a timer
    else if (m_flushWanted || m_buffer.size() >= kBatchSize)
        flushOnce();
}

void UsagePersistor::retryAfterFailure()
{
    if (m_storageError.isEmpty()) {
        m_retry->stop();
        m_retryAttempt = 0;
        return;
    }
    const std::chrono::milliseconds delay = retryBackoff(m_retryAttempt, kFirstRetry, kFlushInterval);
    if (delay >= kFlushInterval)
        return; // the periodic flush retries from here on
    m_retry->start(delay);
    ++m_retryAttempt;
}

QCoro::Task<> UsagePersistor::replayAtStart()
{
    QPointer self(this);
    auto job = writeJob(m_spool, m_dataOfGeneration, {}, generationOfNow());
    QString problem;
    try {
        problem = co_await m_store.run(std::move(job));
    } catch (const PastGenerationError&) {
        co_return; // the data was cleared first: the next write sees to the spool
    } catch (const std::exception& e) {
        problem = errorText(e);
    }
    if (self && !problem.isEmpty()) {
        setStorageError(problem); // success says nothing about a batch that failed meanwhile
        retryAfterFailure();
    }
}

UsagePersistor::Batch UsagePersistor::takeFromBuffer(qsizetype count)
{
    Batch batch{m_buffer.first(std::min(count, m_buffer.size())), m_bufferGeneration.value_or(generationOfNow())};
    m_buffer.remove(0, batch.events.size());
    if (m_buffer.isEmpty())
        m_bufferGeneration.reset();
    return batch;
}

// The buffer holds the events of one generation: generations only follow each other, so of two, the earlier
// has ended and its events went with the cleared data.
void UsagePersistor::keep(Batch batch, bool inFront)
{
    if (batch.events.isEmpty())
        return;
    if (m_bufferGeneration && m_bufferGeneration->number() > batch.generation.number()) {
        logDropped(batch.events.size(), u"buffer"_s);
        return;
    }
    if (m_bufferGeneration && m_bufferGeneration->number() < batch.generation.number()) {
        logDropped(m_buffer.size(), u"buffer"_s);
        m_buffer.clear();
    }
    m_bufferGeneration = batch.generation;
    m_buffer = inFront ? batch.events + m_buffer : m_buffer + batch.events;
}

void UsagePersistor::keepInMemory(Batch batch, const QString& problem, bool inFront)
{
    AppLogService::add(u"Usage batch kept in memory"_s, u"sqlite"_s,
                       {{u"error"_s, problem}, {u"count"_s, int(batch.events.size())}});
    keep(std::move(batch), inFront);
}

DataGeneration::Stamp UsagePersistor::generationOfNow() const
{
    return m_store.dataGeneration().stamp();
}

void UsagePersistor::setStorageError(const QString& error)
{
    const bool wasFailing = !m_storageError.isEmpty();
    m_storageError = error;
    if (wasFailing != !error.isEmpty())
        emit storageFailingChanged(!error.isEmpty());
}

} // namespace orvane
