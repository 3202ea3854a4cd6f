#include "tracking/usage_persistor.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/sqlite_service.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kFlushInterval = 10s;

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

UsagePersistor::UsagePersistor(SqliteService& store, const Clock& clock, QString spoolPath, QObject* parent)
    : QObject(parent), m_store(store), m_spool(std::move(spoolPath)), m_timer(clock.createTimer())
{
    m_timer->setCallback([this] { flushOnceLogged(); });
}

UsagePersistor::~UsagePersistor() = default;

void UsagePersistor::start()
{
    if (m_timer->isActive())
        return;
    m_timer->start(kFlushInterval);
    replaySpool();
}

void UsagePersistor::flushAll()
{
    // The buffer is written even when the spool cannot be read; that error is reported afterwards.
    std::exception_ptr replayError;
    try {
        replaySpool();
    } catch (...) {
        replayError = std::current_exception();
    }
    while (!m_buffer.isEmpty())
        flushOnce();
    if (replayError)
        std::rethrow_exception(replayError);
}

void UsagePersistor::add(const UsageEvent& event)
{
    m_buffer.append(event);
    if (m_buffer.size() >= kBatchSize)
        flushOnceLogged();
}

void UsagePersistor::flushOnceLogged()
{
    try {
        flushOnce();
    } catch (const std::exception& e) {
        AppLogService::add(u"Usage batch lost"_s, u"sqlite"_s, {{u"error"_s, errorText(e)}});
    }
}

void UsagePersistor::flushOnce()
{
    if (m_buffer.isEmpty())
        return;
    const QList<UsageEvent> batch = m_buffer.first(std::min(kBatchSize, m_buffer.size()));
    m_buffer.remove(0, batch.size());
    try {
        write(batch);
    } catch (const std::exception&) {
        m_spool.append(batch);
    }
}

void UsagePersistor::replaySpool()
{
    m_spool.replay([this](const QList<UsageEvent>& events) { write(events); });
}

void UsagePersistor::write(const QList<UsageEvent>& events)
{
    try {
        m_store.insertUsageEvents(events);
    } catch (const std::exception& e) {
        AppLogService::add(u"Usage batch write failed"_s, u"sqlite"_s,
                           {{u"error"_s, errorText(e)}, {u"count"_s, int(events.size())}});
        throw;
    }
    emit eventsWritten();
}

} // namespace orvane
