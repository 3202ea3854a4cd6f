#include "sync_fixture.h"

#include "core/records/tasks.h"
#include "core/spawn.h"
#include "core/synced_table_names.h"
#include "store/store_internals.h"
#include "support/event_waits.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThreadPool>

#include <algorithm>
#include <limits>

namespace orvane::test {

using namespace Qt::StringLiterals;

StoreOptions memoryStore()
{
    return StoreOptions{{}, {}, true, [] { return u"en_US"_s; }};
}

SyncDevice::SyncDevice(StandinServer& server, const Clock& clock, const QString& deviceId, SyncTuning tuning,
                       StoreOptions store)
    : bus(clock),
      worker(clock, bus, std::move(store)),
      client(BackendConfig::make(server.url(), server.publishableKey()), secrets, clock, worker.dataGeneration())
{
    worker.setCurrentDeviceId(deviceId);
    runTask(client.initialize());
    runTask(client.auth().signInWithPassword(QString::fromLatin1(SyncTest::kEmail),
                                             QString::fromLatin1(SyncTest::kPassword)));
    // As the sign-in records it: the local data is this account's.
    write([account = LocalAccount{client.currentUserId(), QString::fromLatin1(SyncTest::kEmail)}](SqliteService& s) {
        s.account().setLocalAccount(account);
        s.settings().setBool(SyncService::kCloudSyncSetting, true);
    });
    sync = std::make_unique<SyncService>(worker, client, clock, tuning);
}

SyncDevice::~SyncDevice()
{
    // Jobs still queued resume their callers first, while the sync service they belong to is still there.
    const QDeadlineTimer deadline(5000);
    while (worker.pendingJobs() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sync.reset();
}

SqliteService& SyncDevice::store()
{
    return StoreInternals::direct(worker);
}

void SyncDevice::write(const std::function<void(SqliteService&)>& job)
{
    worker.wait(job);
    QCoreApplication::sendPostedEvents(&worker); // the worker publishes the write from the event loop
}

QString SyncDevice::addTask(const QString& title)
{
    QString id;
    write([&id, title](SqliteService& s) {
        Tasks task;
        task.title = title;
        id = s.tasks().insertTask(task);
    });
    return id;
}

QList<QVariantMap> SyncDevice::rows(const QString& table)
{
    QList<QVariantMap> all;
    ChangeCursor cursor{std::numeric_limits<qint64>::min(), 0};
    while (true) {
        const ChangedRowsPage page = tables().changedRows(table, std::numeric_limits<qint64>::min(), cursor, 1000);
        all.append(page.rows);
        cursor = page.next;
        if (!page.more)
            return all;
    }
}

std::optional<QVariantMap> SyncDevice::row(const QString& table, const QString& column, const QVariant& value)
{
    const QList<QVariantMap> found = tables().rowsByKeys(table, {column}, {{value}});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<SyncCheckpoint> SyncDevice::checkpoint(const QString& table)
{
    return tables().checkpoint(table, client.currentUserId());
}

QJsonObject batchAnswer(const QJsonObject& uploadResults, QJsonObject downloadResults)
{
    for (const QString& table : syncedTableNames()) {
        if (!downloadResults.contains(table))
            downloadResults.insert(table, QJsonObject{{u"success"_s, true}, {u"records"_s, QJsonArray()},
                                                      {u"has_more"_s, false}});
    }
    return {{u"upload_results"_s, uploadResults}, {u"download_results"_s, downloadResults}};
}

void SyncTest::SetUp()
{
    TempHomeTest::SetUp();
    m_spawnedAtStart = runningSpawnedTasks();
    server = std::make_unique<StandinServer>();
    userId = server->createUser(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword));
}

void SyncTest::TearDown()
{
    // A sync still waiting for the stand-in's answer would never resume once its device is gone.
    waitUntil([this] {
        return std::none_of(devices.begin(), devices.end(), [](const auto& d) { return d->sync->isSyncInProgress(); });
    });
    // Nor would what a device spawned and left running, such as the session's revoke after a sign-out. Tasks
    // that wait on a hung stand-in may not end: the wait is bounded and not a failure.
    (void)SpawnedSince(m_spawnedAtStart).ended(5000);
    devices.clear();
    server.reset();
    QCoreApplication::processEvents();
    TempHomeTest::TearDown();
}

SyncDevice& SyncTest::addDevice(const QString& deviceId, SyncTuning tuning, StoreOptions store)
{
    devices.push_back(std::make_unique<SyncDevice>(*server, clock, deviceId, tuning, std::move(store)));
    return *devices.back();
}

QJsonObject SyncTest::serverRow(const QString& table, QJsonObject row)
{
    return serverRows(table, {row}).first();
}

QList<QJsonObject> SyncTest::serverRows(const QString& table, QList<QJsonObject> rows)
{
    for (QJsonObject& row : rows)
        row.insert(u"user_id"_s, userId);
    return server->insertRows(table, rows);
}

bool SyncTest::serverHolds(const QString& table, const QString& id) const
{
    const QList<QJsonObject> rows = server->rows(table);
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QJsonObject& row) { return row.value(u"id"_s).toString() == id; });
}

void SyncTest::failASyncOnOneTable(SyncDevice& device)
{
    runTask(device.sync->syncBidirectionalIncremental()); // the first sync, with its load of today's rows
    // Down for the first-sync load and the exchange (whichever run): the per-table path takes over.
    server->failNext(u"/functions/v1/batch-sync"_s, 500, "{\"message\":\"down\"}", 2);
    server->failNext(u"GET /rest/v1/goals"_s, 400, "{\"message\":\"bad filter\"}", 1);
    runTask(device.sync->syncBidirectionalIncremental());
    ASSERT_TRUE(device.sync->lastSyncError().has_value());
}

bool SyncTest::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

bool SyncTest::waitAdvancingClock(const std::function<bool()>& condition, int stepMs,
                                  const std::function<bool()>& holdClock)
{
    QElapsedTimer sinceStep;
    sinceStep.start();
    return waitUntil([&] {
        if (condition())
            return true;
        if (sinceStep.elapsed() >= 20 && !(holdClock && holdClock())) {
            clock.advance(stepMs);
            sinceStep.restart();
        }
        return false;
    });
}

qint64 SyncTest::msUntil(const std::function<bool()>& condition)
{
    const qint64 start = clock.nowMs();
    const auto syncing = [this] {
        return std::any_of(devices.begin(), devices.end(), [](const auto& d) { return d->sync->isSyncInProgress(); });
    };
    // A sync that waits for an answer kept back waits for its time limit, on the clock.
    const auto working = [&] { return devicesAreBusy() || (server->answersKeptBack() == 0 && syncing()); };
    const QDeadlineTimer deadline(30'000);
    while (settle(working) && !deadline.hasExpired()) {
        if (condition())
            return clock.nowMs() - start;
        clock.advance(kClockStepMs);
    }
    return std::numeric_limits<qint64>::max();
}

void SyncTest::passTime(qint64 ms)
{
    for (qint64 passed = 0; passed < ms; passed += kClockStepMs) {
        clock.advance(std::min(kClockStepMs, ms - passed));
        ASSERT_TRUE(settle([this] { return devicesAreBusy(); }));
    }
}

bool SyncTest::settle(const std::function<bool()>& busy)
{
    const QDeadlineTimer deadline(30'000);
    for (;;) {
        // What the event loop has to do now, and what that queues in turn.
        for (int round = 0; round < 1000 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
             ++round) {
        }
        // An answer parsed on the thread pool resumes its caller through an event posted just before the pool's
        // thread finishes: once nothing is busy, the events are looked at once more before the devices count as idle.
        if (!busy() && !QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
}

bool SyncTest::devicesAreBusy() const
{
    if (QThreadPool::globalInstance()->activeThreadCount() > 0)
        return true; // a large answer is being parsed (bulky_json.h)
    int awaited = 0;
    for (const auto& device : devices) {
        if (device->worker.pendingJobs() > 0)
            return true;
        awaited += device->client.answersAwaited();
    }
    return awaited > server->answersKeptBack();
}

} // namespace orvane::test
