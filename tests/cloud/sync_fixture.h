#pragma once

#include "backend_fake_secret_store.h"
#include "backend_task_runner.h"
#include "cloud/backend/backend_client.h"
#include "cloud/sync/simple_sync_service.h"
#include "cloud/sync/sync_service.h"
#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "store/synced_table_store.h"
#include "support/fake_clock.h"
#include "support/standin/standin_server.h"
#include "support/test_environment.h"

#include <QJsonObject>

#include <memory>

namespace orvane::test {

StoreOptions memoryStore(); // a device's store in memory, in the locale en_US

// One device: its own store (in memory unless asked otherwise) on its own database worker, its own backend client signed in as the
// shared user, its own change bus and sync service. store() and tables() reach the worker's store directly, for
// set-up and checks, once the jobs asked for so far have ended; write() goes through the worker as this device's
// own (local) change.
struct SyncDevice {
    // The store is kept in memory unless `store` names a folder for its file.
    SyncDevice(StandinServer& server, const Clock& clock, const QString& deviceId, SyncTuning tuning,
               StoreOptions store = memoryStore());
    ~SyncDevice();

    SimpleSyncService& engine() { return sync->engine(); }
    SqliteService& store();
    SyncedTableStore tables() { return SyncedTableStore(store()); }
    // Runs a write as a job and lets the bus publish it.
    void write(const std::function<void(SqliteService&)>& job);
    QString addTask(const QString& title); // a local task; its id
    // Every row of a table, live and deleted, as the store holds it.
    QList<QVariantMap> rows(const QString& table);
    std::optional<QVariantMap> row(const QString& table, const QString& column, const QVariant& value);
    std::optional<SyncCheckpoint> checkpoint(const QString& table);

    FakeSecretStore secrets;
    ChangeBus bus;
    DatabaseWorker worker;
    BackendClient client;
    std::unique_ptr<SyncService> sync;
};

// An answer of "batch-sync" in the backend's place: the given upload results, and the given download results with
// every other synced table's download a success without records.
QJsonObject batchAnswer(const QJsonObject& uploadResults, QJsonObject downloadResults);

// The stand-in backend with one signed-in user and devices made on demand. The clock is fake (starting at the
// wall time, as the stand-in signs tokens by it): timers and time-outs fire only when a test advances it.
class SyncTest : public TempHomeTest {
public:
    static constexpr const char* kEmail = "sync@example.com";
    static constexpr const char* kPassword = "correct horse";

protected:
    void SetUp() override;
    void TearDown() override;

    // A device signed in as the user, cloud sync switched on.
    SyncDevice& addDevice(const QString& deviceId = QStringLiteral("linux-a"), SyncTuning tuning = {},
                          StoreOptions store = memoryStore());
    // A server row owned by the user, written as the administrator (stamped now, reported to realtime).
    QJsonObject serverRow(const QString& table, QJsonObject row);
    QList<QJsonObject> serverRows(const QString& table, QList<QJsonObject> rows);
    // Whether the backend holds the table's row with this id.
    bool serverHolds(const QString& table, const QString& id) const;
    // After the device's first sync, a full sync that fails on one table ("goals: bad filter") and shows so.
    void failASyncOnOneTable(SyncDevice& device);
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
    // Waits like waitUntil while moving the fake clock on by `stepMs` per 20 ms of real time: timed pauses pass,
    // while a busy event loop on a loaded machine never runs the clock past a request's time limit. While
    // `holdClock` is true the clock stands still, so that work taking real time (a sync's requests on a loaded
    // machine) does not count as waiting.
    bool waitAdvancingClock(const std::function<bool()>& condition, int stepMs,
                            const std::function<bool()>& holdClock = {});
    // The fake time from now until `condition` holds (the largest value when it never does). The clock moves on
    // in 100 ms steps, each once no device is busy (see devicesAreBusy) or syncs (unless the stand-in keeps an
    // answer back, which a sync waits for until its time limit): what counts is how long the devices wait on their
    // clocks before they act, not how long their work takes on a loaded machine.
    qint64 msUntil(const std::function<bool()>& condition);
    // Moves the clock on by `ms` in 100 ms steps, each once the devices are no longer busy with what the last one
    // started: where they stand afterwards depends on the clock alone. A sync waiting on the clock goes on with it.
    void passTime(qint64 ms);
    // Some device waits for something other than its clock: a job of its worker, or an answer that the stand-in
    // gives as soon as it can (to a request, the realtime socket's opening, a channel's join or leave), which is
    // one more than it keeps back on purpose, or the parsing of a large answer.
    bool devicesAreBusy() const;
    // Runs the event loop until nothing is queued in it and `busy` no longer holds; false after 30 s.
    static bool settle(const std::function<bool()>& busy);

    std::unique_ptr<StandinServer> server;
    FakeClock clock{QDateTime::currentMSecsSinceEpoch()};
    QString userId;
    std::vector<std::unique_ptr<SyncDevice>> devices;

private:
    static constexpr qint64 kClockStepMs = 100;
    int m_spawnedAtStart = 0; // tasks earlier tests left running are not this one's to wait for
};

} // namespace orvane::test
