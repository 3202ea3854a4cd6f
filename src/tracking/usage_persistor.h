#pragma once

#include "core/records/usage_event.h"
#include "tracking/usage_spool.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

namespace orvane {

class Clock;
class DatabaseWorker;
class Timer;

// Buffers usage events and hands them to the database worker in batches of at most 100: every 10 seconds, at
// once when 100 are waiting, and at exit. One batch is on its way at a time; events that arrive meanwhile wait
// in the buffer, so a long job on the worker delays the writes but never loses them. A batch the store cannot
// take goes to the spool, and one the spool cannot take either goes back into the buffer; each flush writes
// what the spool holds before its batch, so both are retried until the store takes them. While anything stays
// outside the store, storageFailing() holds and the interface says so. Every spool access runs as a job, so
// the spool file is only ever touched by the worker's thread.
class UsagePersistor final : public QObject {
    Q_OBJECT
public:
    UsagePersistor(DatabaseWorker& store, const Clock& clock, QString spoolPath, QObject* parent = nullptr);
    ~UsagePersistor() override;

    void start(); // starts the periodic flush, then replays the spool; a second call does nothing
    // Exit only: blocks until the batch on its way has ended, the spool is replayed and everything buffered is
    // written or spooled. What neither the store nor the spool could take stays in the buffer (storageError()
    // says why), for the caller to try again or to give up.
    void flushAll();
    void add(const orvane::UsageEvent& event);

    qsizetype bufferedCount() const { return m_buffer.size(); } // events not yet handed to the worker
    qint64 bufferedSeconds() const;                             // the activity they hold
    bool isWriting() const { return m_writing; }                // a batch is on its way
    const UsageSpool& spool() const { return m_spool; }
    // The last write left events outside the store (in the spool or in memory); the error says why.
    bool storageFailing() const { return !m_storageError.isEmpty(); }
    const QString& storageError() const { return m_storageError; }

    static constexpr qsizetype kBatchSize = 100;

signals:
    void storageFailingChanged(bool failing);

private:
    void flushOnce();
    QCoro::Task<> writeBatch(QList<UsageEvent> batch);
    QCoro::Task<> replayAtStart();
    void setStorageError(const QString& error);

    DatabaseWorker& m_store;
    UsageSpool m_spool;
    std::unique_ptr<Timer> m_timer;
    QList<UsageEvent> m_buffer;
    bool m_writing = false;
    bool m_flushWanted = false; // the periodic flush asked for everything buffered: batches follow each other
    QString m_storageError;     // empty while every event reaches the store
};

} // namespace orvane
