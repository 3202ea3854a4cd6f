#pragma once

#include "cloud/backend/postgres_change.h"
#include "store/bound_store.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class BackendClient;
class Clock;
class RealtimeChannel;
class SimpleSyncService;
class Timer;

// Listens to the backend's change feed of tasks, task_sessions and goals for the signed-in user and merges each
// change into the store as it arrives (the database worker publishes the merge as a remote change). A failing channel makes it
// restart with a growing delay (2, 4, 8 … 60 s, then 300 s after ten tries); once its channels are subscribed
// again after a loss it asks for a compensation sync, since changes made meanwhile were not received. A change
// belongs to the local data and the session of the moment its channel joined, not to those of its arrival: once
// that data has been cleared, that session has ended or the account is held (see RowIntake), it is dropped, not
// merged, and the channels stop at once; they join again should the same session be let in again. A change is merged
// by the engine's one rule for rows from the backend: one that is not the stamped row of that session's user
// (server_row_check.h) is refused and logged; one the store fails to take at the moment (a lock, a full disk) is
// told through setOnStoreFailure, so that its table's download fetches it again.
class RealtimeSyncService final : public QObject {
    Q_OBJECT
public:
    RealtimeSyncService(SimpleSyncService& engine, BackendClient& backend, const Clock& clock,
                        QObject* parent = nullptr);
    ~RealtimeSyncService() override;

    static const QStringList& listenedTables();
    static std::chrono::seconds reconnectDelay(int attempts); // for the attempt count before the new one

    QCoro::Task<> startListening(bool reconnecting = false);
    QCoro::Task<> stopListening();
    QCoro::Task<> restartListening(bool reconnecting = false);
    // The backend answers again after an outage: a reconnection waiting for its delay, of the channels or of the
    // socket under them, is made now.
    void reconnectNow();

    bool isListening() const { return m_listening; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    bool isReconnectScheduled() const { return m_reconnectScheduled; }
    // A change of a table that arrives while an earlier one of it is being applied waits for it.
    bool isApplying(const QString& table) const { return m_processing.contains(table); }
    void setOnReconnected(std::function<void()> callback) { m_onReconnected = std::move(callback); }
    // Called when a channel is lost while none was missing: the backend may be gone.
    void setOnConnectionLost(std::function<void()> callback) { m_onConnectionLost = std::move(callback); }
    // Called when the store failed to take a change at the moment (a lock, a full disk): the change was not
    // merged, and is fetched again by its table's download.
    void setOnStoreFailure(std::function<void()> callback) { m_onStoreFailure = std::move(callback); }

private:
    struct QueuedChange {
        PostgresChange change;
        BoundStore store; // the data and the session its channel joined for
    };

    void subscribe(const QString& table, const QString& userId, const BoundStore& joined);
    void onSubscribed();
    void scheduleReconnect();
    void followIntake();
    QCoro::Task<> stopChannels();
    void onChange(const QString& table, const PostgresChange& change, const BoundStore& joined);
    QCoro::Task<> applyInOrder(QString table, QueuedChange next);
    QCoro::Task<> handleChange(QString table, QueuedChange queued);
    QCoro::Task<> reconnect();

    SimpleSyncService& m_engine;
    BackendClient& m_backend;
    const Clock& m_clock;
    QList<QPointer<RealtimeChannel>> m_channels;
    bool m_listening = false;
    std::optional<BoundStore> m_joined;              // the data and the session the channels joined for
    std::optional<RowIntake::Stamp> m_resumeForRows; // stopped as their rows may not come in: join when they may
    QSet<QString> m_processing;
    QHash<QString, QList<QueuedChange>> m_waiting; // per table, changes that came while one was applied
    std::unique_ptr<Timer> m_reconnectTimer;
    int m_reconnectAttempts = 0;
    bool m_reconnectScheduled = false;
    bool m_compensationOwed = false; // a channel was lost: sync once the channels are subscribed again
    std::function<void()> m_onReconnected;
    std::function<void()> m_onConnectionLost;
    std::function<void()> m_onStoreFailure;
};

} // namespace orvane
