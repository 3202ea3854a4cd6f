#pragma once

#include "core/data_generation.h"
#include "core/records/usage_event.h"
#include "store/local_data_id.h"
#include "tracking/usage_spool.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

class Clock;
class DatabaseWorker;
class Timer;

// Buffers usage events and hands them to the database worker in batches of at most 100: every 10 seconds, at
// once when 100 are waiting, and at exit. One batch is on its way at a time; events that arrive meanwhile wait
// in the buffer, so a long job on the worker delays the writes but never loses them. A batch the store cannot
// take goes to the spool, and one the spool cannot take either goes back into the buffer; each flush writes
// what the spool holds before its batch, so both are retried until the store takes them: soon after a failure
// (1, 2, 4 and 8 seconds later, so that a short lock of the file passes unnoticed), then with every periodic
// flush. While anything stays outside the store, storageFailing() holds and the interface says so. Every spool access runs as a job, so
// the spool file is only ever touched by the worker's thread.
//
// Events belong to the generation of the local data they were made in (see DataGeneration), and so do the
// buffer and the spool. Once that generation has ended, its events went with the cleared data: they are
// dropped, never written into the data of the next one. A batch is refused on the worker when its generation
// ended before it ran; a refusal is no storage failure. The spool records the id of the data kept in the store
// (LocalDataId), so that a spool of data cleared since is dropped also by a later process, with a log line.
class UsagePersistor final : public QObject {
    Q_OBJECT
public:
    UsagePersistor(DatabaseWorker& store, const Clock& clock, QString spoolPath, QObject* parent = nullptr);
    ~UsagePersistor() override;

    void start(); // starts the periodic flush, then replays the spool; a second call does nothing
    // Exit only: blocks until the batch on its way has ended, the spool is replayed and everything buffered is
    // written or spooled (or dropped, when made before a clear). What neither the store nor the spool could take
    // stays in the buffer (storageError() says why), for the caller to try again or to give up.
    void flushAll();
    void add(const orvane::UsageEvent& event, const orvane::DataGeneration::Stamp& generation); // made in it

    qsizetype bufferedCount() const { return m_buffer.size(); } // events not yet handed to the worker
    qint64 bufferedSeconds() const;                             // the activity they hold
    bool isWriting() const { return m_writing; }                // a batch is on its way
    const UsageSpool& spool() const { return m_spool; }
    // The last write left events outside the store (in the spool or in memory); the error says why.
    bool storageFailing() const { return !m_storageError.isEmpty(); }
    const QString& storageError() const { return m_storageError; }

    static constexpr qsizetype kBatchSize = 100;

    // The id of the data (see LocalDataId) that the jobs of one generation spool with and replay for.
    struct DataOfGeneration {
        std::optional<quint64> generation;
        LocalDataId data;
    };

signals:
    void storageFailingChanged(bool failing);

private:
    struct Batch {
        QList<UsageEvent> events;
        DataGeneration::Stamp generation; // of the data they were made in
    };

    void flushOnce();
    QCoro::Task<> writeBatch(Batch batch);
    void retryAfterFailure(); // arms the next early retry while storing fails, else resets the schedule
    QCoro::Task<> replayAtStart();
    Batch takeFromBuffer(qsizetype count); // from the front
    void keep(Batch batch, bool inFront);
    void keepInMemory(Batch batch, const QString& problem, bool inFront); // neither store nor spool took it
    DataGeneration::Stamp generationOfNow() const;
    void setStorageError(const QString& error);

    DatabaseWorker& m_store;
    UsageSpool m_spool;
    std::shared_ptr<DataOfGeneration> m_dataOfGeneration; // only jobs touch it, on the worker's thread
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<Timer> m_retry;           // the early retries after a failure
    int m_retryAttempt = 0;                   // early retries since the last success
    QList<UsageEvent> m_buffer;
    std::optional<DataGeneration::Stamp> m_bufferGeneration; // of every buffered event; none while empty
    bool m_writing = false;
    bool m_flushWanted = false; // the periodic flush asked for everything buffered: batches follow each other
    QString m_storageError;     // empty while every event reaches the store
};

} // namespace orvane
