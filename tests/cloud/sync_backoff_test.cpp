#include "sync_fixture.h"
#include "store/commands/settings_commands.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTimeZone>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// Takes the port of a stopped backend: every connection made to it is noted with the fake time it came at and
// closed at once, so that the app finds nothing there, as with a closed port.
class KnockCounter final {
public:
    KnockCounter(quint16 port, const FakeClock& clock) : m_clock(clock)
    {
        QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
            while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
                m_times.append(m_clock.nowMs());
                socket->abort();
                socket->deleteLater();
            }
        });
        if (!m_listener.listen(QHostAddress::LocalHost, port))
            throw std::runtime_error("the knock counter cannot listen on the backend's port");
    }

    // The moments of the fake clock with at least one connection since `fromMs` (a request that Qt sends again
    // on a new connection at once counts once).
    qsizetype knocksSince(qint64 fromMs) const
    {
        QList<qint64> times;
        std::copy_if(m_times.begin(), m_times.end(), std::back_inserter(times),
                     [fromMs](qint64 t) { return t >= fromMs; });
        return std::unique(times.begin(), times.end()) - times.begin();
    }

    void close() { m_listener.close(); } // the port is free for the backend's return

private:
    const FakeClock& m_clock;
    QTcpServer m_listener;
    QList<qint64> m_times;
};

class BackoffTest : public SyncTest {
protected:
    // Moves the clock on by `ms` in 100 ms steps as passTime does, calling `beforeStep` with the time passed so far
    // before each: the moments at which requests under the path reached the backend.
    QList<qint64> timesAsked(const QString& pathPrefix, qint64 ms, const std::function<void(qint64)>& beforeStep = {})
    {
        QList<qint64> times;
        qsizetype seen = 0;
        for (qint64 passed = 0; passed < ms; passed += 100) {
            if (beforeStep)
                beforeStep(passed);
            clock.advance(100);
            if (!settle([this] { return devicesAreBusy(); }))
                break;
            const QList<StandinRequest> requests = server->requests();
            const qsizetype asked = std::count_if(requests.begin(), requests.end(), [&](const StandinRequest& r) {
                return r.path.startsWith(pathPrefix);
            });
            if (asked > seen)
                times.append(clock.nowMs());
            seen = asked;
        }
        return times;
    }
};

// The backend is stopped for five minutes while the app runs with an edit waiting, realtime listening and the
// periodic sync armed. Once the first minute is over, the backend is knocked on at most once every two seconds
// (syncs, realtime socket and the asking together), and at its return the edit is up and the realtime channels
// are back within seconds.
TEST_F(BackoffTest, ABackendDownForFiveMinutesIsAskedEveryFewSecondsAndTheEditIsUpWithinSecondsOfItsReturn)
{
    SyncDevice& device = addDevice();
    device.sync->startPeriodicSync(300);
    runTask(device.sync->syncBidirectionalIncremental());
    device.sync->setupInstantSync();
    runTask(device.sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));

    server->goDown();
    KnockCounter knocks(server->port(), clock);
    const QString id = device.addTask(u"Written offline"_s);
    ASSERT_NO_FATAL_FAILURE(passTime(60'000));
    const qint64 steadyFrom = clock.nowMs();
    ASSERT_NO_FATAL_FAILURE(passTime(240'000));
    EXPECT_LE(knocks.knocksSince(steadyFrom), 240 / 2 + 8);
    EXPECT_FALSE(serverHolds(u"tasks"_s, id));

    knocks.close();
    server->comeUp();
    EXPECT_LE(msUntil([&] { return serverHolds(u"tasks"_s, id); }), 5'000);
    EXPECT_LE(msUntil([&] { return server->realtimeChannelCount() == 3; }), 5'000);
    ASSERT_TRUE(waitUntil([&] { return !device.sync->isSyncInProgress(); }));
    runTask(device.sync->stopRealtimeSync());
}

// The backend refuses one table (a policy that denies it, a failing server) while the others go through: the
// instant sync of an edit of it is tried again less often each time, until it comes once an interval.
struct RefusedTableCase {
    const char* name;
    int status;
};

void PrintTo(const RefusedTableCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedTableTest : public BackoffTest, public ::testing::WithParamInterface<RefusedTableCase> {};

TEST_P(RefusedTableTest, IsAskedLessOftenAtEachTryUntilOnceAnInterval)
{
    SyncDevice& device = addDevice(u"linux-a"_s, SyncTuning{.retryDelay = std::chrono::milliseconds(0)});
    runTask(device.sync->syncBidirectionalIncremental());
    device.sync->setupInstantSync();
    server->failNext(u"/rest/v1/tasks"_s, GetParam().status, "{\"message\":\"refused\"}", 1'000'000);
    server->clearRequests();

    device.addTask(u"Refused"_s);
    const QList<qint64> asked = timesAsked(u"/rest/v1/tasks"_s, 600'000);
    ASSERT_GE(asked.size(), 3);
    EXPECT_LE(asked.size(), 10) << "tries in ten minutes";
    const qint64 lastGap = asked.back() - asked.at(asked.size() - 2);
    EXPECT_GE(lastGap, 240'000) << "the latest tries are about an interval apart";
    EXPECT_TRUE(device.sync->lastSyncError().has_value());
    server->clearFailures();
}

INSTANTIATE_TEST_SUITE_P(SyncTest, RefusedTableTest,
                         ::testing::Values(RefusedTableCase{"Forbidden", 403}, RefusedTableCase{"ServerError", 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// While the tasks stay refused, the user changes a setting every 20 s: each change is up before the next, and the
// refused table is still asked on its own back-off only, not along with each of them.
TEST_F(BackoffTest, EditsOfOtherTablesGoUpWithoutTakingARefusedTableAlong)
{
    const QString key = u"tz_offset_minutes"_s;
    auto valueOnServer = [&] {
        const QList<QJsonObject> rows = server->rows(u"app_settings"_s);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QJsonObject& r) {
            return r.value(u"key"_s).toString() == key;
        });
        return row == rows.end() ? QString() : row->value(u"value"_s).toString();
    };
    SyncDevice& device = addDevice(u"linux-a"_s, SyncTuning{.retryDelay = std::chrono::milliseconds(0)});
    runTask(device.sync->syncBidirectionalIncremental());
    device.sync->setupInstantSync();
    server->failNext(u"/rest/v1/tasks"_s, 403, "{\"message\":\"refused\"}", 1'000'000);
    server->clearRequests();

    device.addTask(u"Refused"_s);
    int edits = 0;
    QStringList notUpInTime;
    const QList<qint64> asked = timesAsked(u"/rest/v1/tasks"_s, 600'000, [&](qint64 passedMs) {
        if (passedMs % 20'000 != 10'000)
            return;
        if (edits > 0 && valueOnServer() != QString::number(edits))
            notUpInTime << QString::number(edits);
        const QString value = QString::number(++edits);
        device.write(commands::SaveSettings{.texts = {{key, value}}});
    });
    EXPECT_TRUE(notUpInTime.isEmpty()) << "changes not up 20 s later: " << notUpInTime.join(u", "_s).toStdString();
    ASSERT_GE(asked.size(), 3);
    EXPECT_LE(asked.size(), 10) << "tries of the tasks in ten minutes";
    EXPECT_GE(asked.back() - asked.at(asked.size() - 2), 240'000) << "the latest tries are about an interval apart";
    server->clearFailures();
}

// While the settings stay refused, the user adds a task every 4 s for four minutes: each task is up within 6 s, also
// when a retry of the settings goes along with it, and the settings are asked on their own back-off alone, which the
// tasks going up never start over. Only the settings show as failing.
TEST_F(BackoffTest, TasksAddedBesideARefusedTableGoUpWhileItBacksOffOnItsOwnCount)
{
    SyncDevice& device = addDevice(u"linux-a"_s, SyncTuning{.retryDelay = std::chrono::milliseconds(0)});
    runTask(device.sync->syncBidirectionalIncremental());
    device.sync->setupInstantSync();
    server->failNext(u"/rest/v1/app_settings"_s, 403, "{\"message\":\"refused\"}", 1'000'000);
    server->clearRequests();

    device.write(commands::SaveSettings{.texts = {{u"tz_offset_minutes"_s, u"60"_s}}});
    struct AddedTask {
        QString id;
        qint64 addedAtMs = 0;
        std::optional<qint64> upAfterMs;
    };
    QList<AddedTask> added;
    const QList<qint64> asked = timesAsked(u"/rest/v1/app_settings"_s, 240'000, [&](qint64 passedMs) {
        // The backend's time keeps pace with the device's, so that each download brings only the newest tasks.
        server->setNow(QDateTime::fromMSecsSinceEpoch(clock.nowMs(), QTimeZone::utc()));
        for (AddedTask& task : added) {
            if (!task.upAfterMs && serverHolds(u"tasks"_s, task.id))
                task.upAfterMs = clock.nowMs() - task.addedAtMs;
        }
        if (passedMs % 4'000 == 0 && passedMs < 234'000)
            added.append({device.addTask(u"Task %1"_s.arg(added.size() + 1)), clock.nowMs(), std::nullopt});
    });
    QStringList late;
    for (qsizetype i = 0; i < added.size(); ++i) {
        if (!added[i].upAfterMs || *added[i].upAfterMs > 6'000)
            late << u"task %1 after %2 ms"_s.arg(i + 1).arg(added[i].upAfterMs.value_or(-1));
    }
    EXPECT_TRUE(late.isEmpty()) << late.join(u", "_s).toStdString();
    ASSERT_GE(asked.size(), 4);
    EXPECT_LE(asked.size(), 9) << "tries of the settings in four minutes";
    for (qsizetype i = 2; i < asked.size(); ++i) {
        EXPECT_GE(asked[i] - asked[i - 1], asked[i - 1] - asked[i - 2])
            << "try " << i << " of the settings came sooner than the one before it";
    }
    const QString shown = device.sync->lastSyncError().value_or(QString());
    EXPECT_TRUE(shown.contains(u"app_settings"_s)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"tasks"_s)) << shown.toStdString();
    server->clearFailures();
}

} // namespace
} // namespace orvane::test
