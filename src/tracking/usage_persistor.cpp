#include "tracking/usage_persistor.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "store/database_worker.h"

#include <QPointer>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kFlushInterval = 10s;

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The functions below run on the worker's thread, inside jobs.

void writeEvents(SqliteService& store, const QList<UsageEvent>& events)
{
    try {
        store.insertUsageEvents(events);
    } catch (const std::exception& e) {
        AppLogService::add(u"Usage batch write failed"_s, u"sqlite"_s,
                           {{u"error"_s, errorText(e)}, {u"count"_s, int(events.size())}});
        throw;
    }
}

// Throws only when the store refused the batch and the spool could not keep it.
void writeOrSpool(SqliteService& store, const UsageSpool& spool, const QList<UsageEvent>& batch)
{
    try {
        writeEvents(store, batch);
    } catch (const std::exception&) {
        spool.append(batch);
    }
}

void replaySpool(SqliteService& store, const UsageSpool& spool)
{
    spool.replay([&store](const QList<UsageEvent>& events) { writeEvents(store, events); });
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
    auto job = [spool = m_spool](SqliteService& store) { replaySpool(store, spool); };
    spawn(m_store.run(std::move(job)), u"usage_spool_replay"_s);
}

void UsagePersistor::flushAll()
{
    QList<QList<UsageEvent>> batches;
    while (!m_buffer.isEmpty()) {
        batches.append(m_buffer.first(std::min(kBatchSize, m_buffer.size())));
        m_buffer.remove(0, batches.last().size());
    }
    // Queued behind a batch still on its way. The buffer is written even when the spool cannot be read; that
    // error is reported afterwards.
    m_store.wait([spool = m_spool, batches](SqliteService& store) {
        std::exception_ptr replayError;
        try {
            replaySpool(store, spool);
        } catch (...) {
            replayError = std::current_exception();
        }
        for (const QList<UsageEvent>& batch : batches)
            writeOrSpool(store, spool, batch);
        if (replayError)
            std::rethrow_exception(replayError);
    });
}

void UsagePersistor::add(const UsageEvent& event)
{
    m_buffer.append(event);
    if (m_buffer.size() >= kBatchSize)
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
    if (batch.isEmpty())
        return;
    m_writing = true;
    spawn(writeBatch(std::move(batch)), u"usage_batch"_s);
}

QCoro::Task<> UsagePersistor::writeBatch(QList<UsageEvent> batch)
{
    QPointer self(this);
    auto job = [spool = m_spool, batch](SqliteService& store) { writeOrSpool(store, spool, batch); };
    try {
        co_await m_store.run(std::move(job));
    } catch (const std::exception& e) {
        AppLogService::add(u"Usage batch lost"_s, u"sqlite"_s, {{u"error"_s, errorText(e)}});
    }
    if (!self)
        co_return;
    m_writing = false;
    if (m_flushWanted || m_buffer.size() >= kBatchSize)
        flushOnce();
}

} // namespace orvane
