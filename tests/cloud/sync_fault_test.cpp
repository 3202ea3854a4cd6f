#include "sync_fixture.h"

#include "cloud/sync/synced_table_catalogue.h"
#include "core/records/app_limit_rule.h"
#include "core/records/goal.h"
#include "core/records/tasks.h"
#include "core/records/usage_event.h"
#include "core/synced_table_names.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// What goes wrong while the two devices sync.
struct FaultCase {
    const char* name;
    std::function<void(StandinServer&)> inject;
    bool crashBeforeCheckpoints = false; // device A's checkpoint writes are lost, as if the app died after upload
    bool dropRealtime = false;
};

// Two devices of one user sync through the stand-in while faults are injected; after the faults stop and one
// more sync runs on each, both hold the same live rows of all twelve tables and every local write is there.
class SyncFaults : public SyncTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    SystemClock wall;

    SyncDevice& device(const QString& id)
    {
        SyncTuning tuning;
        tuning.batchTimeout = std::chrono::milliseconds(300);
        tuning.retryDelay = std::chrono::milliseconds(10);
        tuning.pageSize = 3; // small pages, so that paging happens on this small data
        tuning.maxPages = 2;
        devices.push_back(std::make_unique<SyncDevice>(*server, wall, id, tuning));
        return *devices.back();
    }

    // Local writes on several tables; returns what every device must end up seeing.
    static void write(SyncDevice& d, const QString& tag, int round)
    {
        const QString name = tag + u'-' + QString::number(round);
        Tasks task;
        task.title = u"Task "_s + name;
        const QString taskId = d.store().tasks().insertTask(task);
        if (round > 0) {
            task.id = taskId;
            task.title = u"Task "_s + name + u" (edited)"_s;
            d.store().tasks().updateTask(task);
        }
        d.store().aliases().set(u"alias."_s + name, u"Alias "_s + name);
        AppLimitRule rule;
        rule.appKey = u"app-"_s + name;
        rule.dailyLimitMinutes = 30 + round;
        d.store().limits().upsert(rule);
        d.store().settings().setString(u"note_"_s + tag, name);
        d.store().usageTypes().setAssignment(u"app"_s, u"editor-"_s + name, u"work"_s);
        Goal goal;
        goal.title = u"Goal "_s + name;
        d.store().goals().insertGoal(goal);
        UsageEvent event;
        event.platform = u"linux"_s;
        event.deviceId = tag;
        event.category = u"app"_s;
        event.key = u"editor-"_s + name;
        event.startTime = QDateTime::currentDateTime().addSecs(-600 + round * 60);
        event.endTime = event.startTime.addSecs(30);
        event.durationSeconds = 30;
        d.store().usageEvents().insertEvents({event});
    }

    void syncOnce(SyncDevice& d, bool crash)
    {
        QHash<QString, std::optional<SyncCheckpoint>> before;
        for (const QString& table : syncedTableNames())
            before.insert(table, d.checkpoint(table));
        runTask(d.sync->syncBidirectionalIncremental());
        if (!crash)
            return;
        // The rows went up, but the checkpoints written after them are lost.
        for (auto it = before.begin(); it != before.end(); ++it) {
            SyncCheckpoint restored = it.value().value_or(SyncCheckpoint{it.key(), userId});
            d.tables().saveCheckpoint(restored);
        }
    }

    // Live rows by record id, without the columns that only this device has.
    static QMap<QString, QString> liveRows(SyncDevice& d, const QString& table)
    {
        QMap<QString, QString> rows;
        for (const QVariantMap& row : d.rows(table)) {
            if (synced::isDeleted(row.value(u"is_deleted"_s)))
                continue;
            QStringList values;
            for (auto it = row.begin(); it != row.end(); ++it) {
                if (it.key() == u"local_updated_at"_s || it.key() == u"is_synced"_s
                    || it.key() == u"server_updated_at"_s)
                    continue;
                values.append(it.key() + u'=' + it.value().toString());
            }
            rows.insert(synced::recordId(table, row), values.join(u';'));
        }
        return rows;
    }
};

TEST_P(SyncFaults, BothDevicesAgreeAndKeepEveryWriteOnceTheFaultsStop)
{
    const FaultCase c = GetParam();
    SyncDevice& a = device(u"linux-a"_s);
    SyncDevice& b = device(u"linux-b"_s);
    runTask(a.sync->startRealtimeSync());
    runTask(b.sync->startRealtimeSync());
    // Rows that only the backend has, for the tables no local write here touches.
    serverRow(u"activity_blocks"_s, {{u"id"_s, u"block-1"_s}, {u"date"_s, u"2026-03-10"_s}, {u"start_time"_s, 1},
                                     {u"end_time"_s, 2}, {u"duration_seconds"_s, 1}, {u"label"_s, u"Focus"_s},
                                     {u"created_at"_s, 1}, {u"updated_at"_s, 1}});
    serverRow(u"ai_reports"_s, {{u"id"_s, u"report-1"_s}, {u"report_type"_s, u"daily"_s}, {u"period_start"_s, 1},
                                {u"period_end"_s, 2}, {u"date"_s, u"2026-03-10"_s}, {u"title"_s, u"Day"_s},
                                {u"content"_s, u"…"_s}, {u"created_at"_s, 1}, {u"updated_at"_s, 1}});

    // A clean first round, then rounds under the fault.
    write(a, u"a"_s, 0);
    write(b, u"b"_s, 0);
    syncOnce(a, false);
    syncOnce(b, false);
    c.inject(*server);
    for (int round = 1; round <= 3; ++round) {
        write(a, u"a"_s, round);
        write(b, u"b"_s, round);
        if (c.dropRealtime)
            server->dropRealtimeSockets();
        syncOnce(a, c.crashBeforeCheckpoints);
        syncOnce(b, false);
    }

    // The faults stop; one more sync on each (A once more, to take what B sent last).
    server->clearFailures();
    server->setBatchRowFailure({});
    server->setDelay(u"/functions/v1/batch-sync"_s, 0);
    syncOnce(a, false);
    syncOnce(b, false);
    syncOnce(a, false);

    for (const QString& table : syncedTableNames())
        EXPECT_EQ(liveRows(a, table), liveRows(b, table)) << table.toStdString();
    QStringList titles;
    for (const QVariantMap& row : b.rows(u"tasks"_s))
        titles.append(row.value(u"title"_s).toString());
    const QMap<QString, QString> aliases = liveRows(b, u"slug_aliases"_s);
    const QMap<QString, QString> events = liveRows(a, u"usage_events"_s);
    for (const QString& tag : {u"a"_s, u"b"_s}) {
        for (int round = 0; round <= 3; ++round) {
            const QString name = tag + u'-' + QString::number(round);
            EXPECT_TRUE(titles.contains(u"Task "_s + name + (round > 0 ? u" (edited)"_s : u""_s))) << name.toStdString();
            EXPECT_TRUE(aliases.contains(u"alias."_s + name)) << name.toStdString();
            EXPECT_TRUE(std::any_of(events.keyBegin(), events.keyEnd(), [&](const QString& id) {
                return id.contains(u"editor-"_s + name);
            })) << name.toStdString();
        }
    }
    EXPECT_EQ(liveRows(a, u"activity_blocks"_s).size(), 1);
    runTask(a.sync->stopRealtimeSync());
    runTask(b.sync->stopRealtimeSync());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SyncFaults,
    ::testing::Values(
        FaultCase{"dropped_connections",
                  [](StandinServer& s) {
                      s.failNext(u"/functions/v1/batch-sync"_s, 0, {}, 2);
                      s.failNext(u"/rest/v1/"_s, 0, {}, 3);
                  }},
        FaultCase{"server_errors",
                  [](StandinServer& s) {
                      s.failNext(u"/functions/v1/batch-sync"_s, 503, "{\"message\":\"unavailable\"}", 4);
                      s.failNext(u"/rest/v1/"_s, 500, "{\"message\":\"boom\"}", 6);
                  }},
        FaultCase{"partial_batch_failures",
                  [](StandinServer& s) {
                      s.setBatchRowFailure([](const QString&, const QJsonObject& row) {
                          for (const QJsonValue& value : row) {
                              if (value.isString() && value.toString().contains(u"-2"_s))
                                  return true;
                          }
                          return false;
                      });
                  }},
        FaultCase{"delays_past_the_time_out",
                  [](StandinServer& s) { s.setDelay(u"/functions/v1/batch-sync"_s, 600); }},
        FaultCase{"lost_realtime_messages", [](StandinServer&) {}, false, true},
        FaultCase{"killed_between_upload_and_checkpoint", [](StandinServer&) {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::test
