#pragma once

#include "core/records/usage_event.h"
#include "tracking/usage_spool.h"

#include <QList>
#include <QObject>

#include <memory>

namespace orvane {

class Clock;
class SqliteService;
class Timer;

// Buffers usage events and writes them to the store in batches of at most 100: every 10 seconds, at once when
// 100 are waiting, and at exit. A batch the store cannot take goes to the spool and is written again when the
// persistor starts and at exit.
class UsagePersistor final : public QObject {
    Q_OBJECT
public:
    UsagePersistor(SqliteService& store, const Clock& clock, QString spoolPath, QObject* parent = nullptr);
    ~UsagePersistor() override;

    void start();    // starts the periodic flush, then replays the spool; a second call does nothing
    void flushAll(); // replays the spool and writes everything buffered (exit)
    void add(const orvane::UsageEvent& event);

    qsizetype bufferedCount() const { return m_buffer.size(); }
    const UsageSpool& spool() const { return m_spool; }

    static constexpr qsizetype kBatchSize = 100;

signals:
    // A batch is in the store; views of today's usage load it from there.
    void eventsWritten();

private:
    void flushOnce(); // throws when a refused batch cannot be spooled either
    void flushOnceLogged();
    void replaySpool();
    void write(const QList<UsageEvent>& events);

    SqliteService& m_store;
    UsageSpool m_spool;
    std::unique_ptr<Timer> m_timer;
    QList<UsageEvent> m_buffer;
};

} // namespace orvane
