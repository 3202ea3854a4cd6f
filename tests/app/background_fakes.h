#pragma once

#include "app/background_services.h"
#include "core/records/activity_block.h"
#include "store/database_worker.h"
#include "support/signal_gate.h"
#include "support/standin/standin_server.h"

#include <QCoroSignal>

#include <QJsonObject>
#include <QStringList>

#include <stdexcept>

namespace orvane::test {

using namespace Qt::StringLiterals;

// Every call of the fakes below, in order, as "service.call[:argument]".
using CallLog = QStringList;

// A sync engine that moves activity blocks between the store and the stand-in as the real one would for this
// table, and records everything else.
class FakeSync final : public BackgroundSync {
public:
    FakeSync(CallLog& calls, DatabaseWorker& store, StandinServer& server, std::function<QString()> userId)
        : m_calls(calls), m_store(store), m_server(server), m_userId(std::move(userId))
    {
    }
    void setupInstantSync() override { m_calls << u"sync.setup"_s; }
    QCoro::Task<bool> syncBidirectionalIncremental() override
    {
        m_calls << u"sync.full"_s;
        if (failFullSync)
            throw std::runtime_error("sync failed");
        co_return true;
    }
    QCoro::Task<> uploadChanges(QString table) override
    {
        m_calls << u"sync.upload:"_s + table;
        if (whileUploading)
            whileUploading();
        if (table != u"activity_blocks"_s)
            co_return;
        auto read = [day = today](SqliteService& store) { return store.activityBlocks().getBlocksForDate(day); };
        const QList<ActivityBlock> blocks = co_await m_store.run(std::move(read));
        for (const ActivityBlock& block : blocks) {
            QJsonObject row = QJsonObject::fromVariantMap(block.toMap());
            row.insert(u"user_id"_s, m_userId());
            m_server.insertRow(table, row);
        }
    }
    QCoro::Task<> downloadChanges(QString table) override
    {
        m_calls << u"sync.download:"_s + table;
        if (table != u"activity_blocks"_s)
            co_return;
        QList<ActivityBlock> blocks;
        for (const QJsonObject& row : m_server.rows(table)) {
            QVariantMap map = row.toVariantMap();
            map.remove(u"user_id"_s);
            map.remove(u"server_updated_at"_s);
            blocks.append(ActivityBlock::fromMap(map));
        }
        auto write = [blocks](SqliteService& store) { store.activityBlocks().upsertBlocks(blocks); };
        co_await m_store.run(std::move(write), ChangeOrigin::Remote);
    }
    QCoro::Task<> startRealtimeSync() override
    {
        m_calls << u"sync.realtime.start"_s;
        co_return;
    }
    QCoro::Task<> stopRealtimeSync() override
    {
        m_calls << u"sync.realtime.stop"_s;
        co_return;
    }
    void setHeldForAccountSwitch(bool held) override { m_calls << (held ? u"sync.hold"_s : u"sync.release"_s); }
    void setOnBackendReturned(std::function<void()> onReturn) override { backendReturned = std::move(onReturn); }
    void startPeriodicSync(int intervalSeconds, std::function<QCoro::Task<>()> onTick) override
    {
        m_calls << u"sync.periodic:"_s + QString::number(intervalSeconds);
        tick = std::move(onTick);
    }

    QString today;
    bool failFullSync = false;
    std::function<void()> whileUploading;
    std::function<QCoro::Task<>()> tick;
    std::function<void()> backendReturned;

private:
    CallLog& m_calls;
    DatabaseWorker& m_store;
    StandinServer& m_server;
    std::function<QString()> m_userId;
};

class FakeRemoteConfig final : public RemoteConfigSource {
public:
    explicit FakeRemoteConfig(CallLog& calls) : m_calls(calls) {}
    QCoro::Task<> refresh() override
    {
        m_calls << u"config.refresh"_s;
        if (failRefresh)
            throw std::runtime_error("offline");
        co_return;
    }
    bool isLoaded() const override { return loaded; }
    bool isAiEnabled() const override { return aiEnabled; }

    bool loaded = true;
    bool aiEnabled = true;
    bool failRefresh = false;

private:
    CallLog& m_calls;
};

class FakeSecurityCheck final : public SecurityCheck {
public:
    explicit FakeSecurityCheck(CallLog& calls) : m_calls(calls) {}
    QCoro::Task<> checkAndExecute() override
    {
        m_calls << u"security.check"_s;
        co_return;
    }

private:
    CallLog& m_calls;
};

class FakeAnalytics final : public AnalyticsSink {
public:
    explicit FakeAnalytics(CallLog& calls) : m_calls(calls) {}
    QCoro::Task<> init() override
    {
        m_calls << u"analytics.init"_s;
        co_return;
    }
    void trackAppOpen() override { m_calls << u"analytics.app_open"_s; }
    void trackSyncCompleted(int tableCount) override { m_calls << u"analytics.sync_completed:"_s + QString::number(tableCount); }
    void setHeld(bool held) override { m_calls << (held ? u"analytics.hold"_s : u"analytics.release"_s); }

private:
    CallLog& m_calls;
};

class FakeDeviceRegistry final : public DeviceRegistry {
public:
    // With `answers`, whether the device was known when asked is answered once that gate opens.
    FakeDeviceRegistry(CallLog& calls, QList<RegisteredDevice>& devices, SignalGate* answers = nullptr)
        : m_calls(calls), m_devices(devices), m_answers(answers)
    {
    }
    QCoro::Task<bool> isDeviceRegistered(QString deviceId) override
    {
        m_calls << u"devices.known:"_s + deviceId;
        bool known = false;
        for (const auto& device : m_devices)
            known = known || device.deviceId == deviceId;
        if (m_answers)
            co_await qCoro(m_answers, &SignalGate::opened);
        co_return known;
    }
    QCoro::Task<> registerDevice(QString deviceId, QString deviceName) override
    {
        m_calls << u"devices.register:"_s + deviceName;
        bool known = false;
        for (const auto& device : m_devices)
            known = known || device.deviceId == deviceId;
        if (!known)
            m_devices.append({deviceId, {}});
        co_return;
    }
    QCoro::Task<> recordLogin(QString, QString, bool isNewDevice) override
    {
        m_calls << (isNewDevice ? u"devices.login:new"_s : u"devices.login:known"_s);
        co_return;
    }
    QCoro::Task<QList<RegisteredDevice>> getDeviceList() override
    {
        QList<RegisteredDevice> copy = m_devices; // g++ 12 moves from a co_returned reference member
        co_return copy;
    }

private:
    CallLog& m_calls;
    QList<RegisteredDevice>& m_devices;
    SignalGate* m_answers;
};

class FakePushListener final : public PushListener {
public:
    explicit FakePushListener(CallLog& calls) : m_calls(calls) {}
    bool isStarted() const override { return m_started; }
    QCoro::Task<> start(QString userId) override
    {
        m_calls << u"push.start:"_s + userId;
        m_started = true;
        co_return;
    }
    QCoro::Task<> stop() override
    {
        m_calls << u"push.stop"_s;
        m_started = false;
        co_return;
    }

private:
    CallLog& m_calls;
    bool m_started = false;
};

} // namespace orvane::test
