#include "sync_fixture.h"

#include "core/records/tasks.h"
#include "core/records/usage_event.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

const QByteArray kPortalHtml = "<html><head><title>Wi-Fi</title></head><body>Accept the terms</body></html>";

// The requests of syncs: all but the backend probe's, which asks for one of the user's settings.
int syncRequests(const StandinServer& server)
{
    int calls = 0;
    for (const StandinRequest& request : server.requests())
        calls += request.path == u"/rest/v1/app_settings"_s ? 0 : 1;
    return calls;
}

// Half a minute in an editor on device "linux-a", begun at `start`.
UsageEvent editorUsage(const QString& key, const QDateTime& start)
{
    UsageEvent event;
    event.platform = u"linux"_s;
    event.deviceId = u"linux-a"_s;
    event.category = u"app"_s;
    event.key = key;
    event.startTime = start;
    event.endTime = start.addSecs(30);
    event.durationSeconds = 30;
    return event;
}

// What answers in place of the backend while a sync runs.
struct BadAnswer {
    const char* name;
    const char* path; // "" for the per-table routes of the test
    StandinReply reply;
};

const BadAnswer kPage{"page", "", StandinReply::raw(200, "text/html", kPortalHtml)};
const BadAnswer kEmptyObject{"empty_object", "", StandinReply::raw(200, "application/json", "{}")};
const BadAnswer kOneObject{"one_object", "", StandinReply::raw(200, "application/json", "{\"message\":\"ok\"}")};
const BadAnswer kCut{"cut", "", StandinReply::raw(200, "application/json", "[{\"id\":\"t-x\",\"tit")};

// A device that synced once.
class SyncedDeviceTest : public SyncTest {
protected:
    SyncDevice& device()
    {
        SyncTuning tuning;
        tuning.retryDelay = std::chrono::milliseconds(0);
        SyncDevice& d = addDevice(u"linux-a"_s, tuning);
        EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
        return d;
    }
};

class SyncAnswerTest : public SyncedDeviceTest, public ::testing::WithParamInterface<BadAnswer> {};

using SyncUploadAnswers = SyncAnswerTest;

// The rows of an upload answered by something else than the backend did not go up: they stay unsent (counted as
// such at a sign-out), the sync fails in plain words, and they go up once, as soon as the backend answers again.
// Usage goes the per-table way of the exchange, as a large amount of it does.
TEST_P(SyncUploadAnswers, RowsAnsweredByAnythingButTheBackendStayUnsentAndGoUpOnceItAnswers)
{
    SyncDevice& d = device();
    const QString taskId = d.addTask(u"Written behind a portal"_s);
    d.write([](SqliteService& s) {
        s.usageEvents().insertEvents({editorUsage(u"editor"_s, QDateTime::currentDateTime().addSecs(-600))});
    });
    server->answerNext(u"/functions/v1/batch-sync"_s, GetParam().reply, 1000);
    server->answerNext(u"POST /rest/v1/"_s, GetParam().reply, 1000);

    const FullSyncResult failed = runTask(d.sync->syncBidirectionalIncremental());
    ASSERT_EQ(failed.kind, FullSyncResult::Kind::Failed);
    EXPECT_FALSE(failed.failure.contains(u'<')) << failed.failure.toStdString();
    EXPECT_EQ(runTask(d.engine().pendingUploadCount()), 2);
    for (const QString& table : {u"tasks"_s, u"usage_events"_s}) {
        const QList<DeadLetter> letters = d.tables().deadLetters(table);
        ASSERT_EQ(letters.size(), 1) << table.toStdString();
        EXPECT_TRUE(letters.first().lastError.startsWith(u"the backend's answer was not data: HTTP 200"_s))
            << letters.first().lastError.toStdString();
    }

    server->clearFailures();
    const FullSyncResult again = runTask(d.sync->syncBidirectionalIncremental());
    EXPECT_EQ(again.kind, FullSyncResult::Kind::WentThrough) << again.failure.toStdString();
    const QList<QJsonObject> tasks = server->rows(u"tasks"_s);
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first().value(u"id"_s).toString(), taskId);
    EXPECT_EQ(server->rows(u"usage_events"_s).size(), 1);
    EXPECT_EQ(runTask(d.engine().pendingUploadCount()), 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, SyncUploadAnswers, ::testing::Values(kPage, kEmptyObject, kOneObject, kCut),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer to an upload that does not name the rows sent, in the backend's place: the rows were not confirmed.
struct UnnamingAnswer {
    const char* name;
    const char* path;
    StandinReply reply;
    bool perTable; // the batch call fails first, so that the tables go the per-table way
};

// The one change of tasks that waits to go up: a new task, the deletion of one that went up, or a task whose
// earlier upload was refused (its dead letter sends it again).
enum class PendingChange { NewTask, Deletion, DeadLetter };

std::string changeName(PendingChange change)
{
    switch (change) {
    case PendingChange::NewTask: return "new_task";
    case PendingChange::Deletion: return "deletion";
    case PendingChange::DeadLetter: return "dead_letter";
    }
    return {};
}

class SyncUnnamedUploads : public SyncedDeviceTest,
                           public ::testing::WithParamInterface<std::tuple<UnnamingAnswer, PendingChange>> {
protected:
    QString pendingTask(SyncDevice& d, PendingChange change)
    {
        if (change == PendingChange::DeadLetter) {
            server->setBatchRowFailure([](const QString&, const QJsonObject& row) {
                return row.value(u"title"_s).toString() == u"Refused once"_s;
            });
            const QString id = d.addTask(u"Refused once"_s);
            d.addTask(u"Goes up"_s);
            runTask(d.sync->syncBidirectionalIncremental());
            server->setBatchRowFailure({});
            EXPECT_EQ(d.tables().deadLetters(u"tasks"_s).size(), 1);
            return id;
        }
        const QString id = d.addTask(u"Written behind a relay"_s);
        if (change == PendingChange::Deletion) {
            EXPECT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
            clock.advance(1000);
            d.write([id](SqliteService& s) { s.tasks().deleteTask(id); });
        }
        return id;
    }

    // Whether the pending change of the task is on the backend.
    bool reached(const QString& id, PendingChange change) const
    {
        for (const QJsonObject& row : server->rows(u"tasks"_s)) {
            if (row.value(u"id"_s).toString() == id)
                return change != PendingChange::Deletion || row.value(u"is_deleted"_s).toInt() == 1;
        }
        return false;
    }
};

// The change is set aside as a refused one is: it stays unsent (counted as such at a sign-out) with a dead letter
// that names the fault, the upload mark moves on past it, the table's pass does not fail for it, and the change goes
// up at the next sync, whichever way it went and whatever change it was.
TEST_P(SyncUnnamedUploads, ARowTheAnswerDoesNotNameGetsADeadLetterAndGoesUpAtTheNextSync)
{
    const auto& [answer, change] = GetParam();
    SyncDevice& d = device();
    const QString id = pendingTask(d, change);
    ASSERT_FALSE(reached(id, change));
    const std::optional<QVariantMap> local = d.row(u"tasks"_s, u"id"_s, id);
    ASSERT_TRUE(local.has_value());
    if (answer.perTable)
        server->failNext(u"/functions/v1/batch-sync"_s, 400, "{\"message\":\"bad request\"}", 1);
    server->answerNext(QString::fromLatin1(answer.path), answer.reply, 1000);

    const FullSyncResult settled = runTask(d.sync->syncBidirectionalIncremental());
    EXPECT_EQ(settled.kind, FullSyncResult::Kind::WentThrough) << settled.failure.toStdString();
    EXPECT_EQ(runTask(d.engine().pendingUploadCount()), 1);
    EXPECT_FALSE(reached(id, change));
    const QList<DeadLetter> letters = d.tables().deadLetters(u"tasks"_s);
    ASSERT_EQ(letters.size(), 1);
    EXPECT_EQ(letters.first().recordId, id);
    EXPECT_EQ(letters.first().lastError, u"the backend's answer did not name the record"_s);
    const std::optional<SyncCheckpoint> mark = d.checkpoint(u"tasks"_s);
    ASSERT_TRUE(mark.has_value());
    EXPECT_GE(mark->lastUploadTimestamp, local->value(u"local_updated_at"_s).toLongLong());

    server->clearFailures();
    const FullSyncResult again = runTask(d.sync->syncBidirectionalIncremental());
    EXPECT_EQ(again.kind, FullSyncResult::Kind::WentThrough) << again.failure.toStdString();
    EXPECT_TRUE(reached(id, change));
    EXPECT_EQ(runTask(d.engine().pendingUploadCount()), 0);
}

const UnnamingAnswer kNoRows{"no_rows", "POST /rest/v1/tasks", StandinReply::raw(200, "application/json", "[]"), true};
const UnnamingAnswer kAnotherRow{
    "another_row", "POST /rest/v1/tasks",
    StandinReply::raw(200, "application/json", "[{\"id\":\"t-another\",\"server_updated_at\":1700000000000}]"), true};
const UnnamingAnswer kSuccessOnly{
    "batch_success_only", "/functions/v1/batch-sync",
    StandinReply::json(200, batchAnswer({{u"tasks"_s, QJsonObject{{u"success"_s, true}}}}, {})), false};

INSTANTIATE_TEST_SUITE_P(
    Answers, SyncUnnamedUploads,
    ::testing::Combine(::testing::Values(kNoRows, kAnotherRow, kSuccessOnly),
                       ::testing::Values(PendingChange::NewTask, PendingChange::Deletion, PendingChange::DeadLetter)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + changeName(std::get<1>(info.param)); });

// A backend that writes a row but leaves it out of every answer to its upload, as a policy or trigger that filters
// rows would, while the user goes on working: five minutes of instant and periodic syncs, by the batch call or the
// per-table path.
struct UnconfirmedCase {
    const char* name;
    const char* table;
    bool batchRefused; // the batch call is refused every time, so that every sync goes the per-table way
};

class SyncUnconfirmedRows : public SyncTest, public ::testing::WithParamInterface<UnconfirmedCase> {
protected:
    // A new row of the case's table that carries `label` (a task's title, a usage event's key).
    void addRow(SyncDevice& d, const QString& label)
    {
        if (QString::fromLatin1(GetParam().table) == u"tasks"_s) {
            d.addTask(label);
            return;
        }
        d.write([event = editorUsage(label, QDateTime::fromMSecsSinceEpoch(clock.nowMs()).addSecs(-60))](
                    SqliteService& s) { s.usageEvents().insertEvents({event}); });
    }

    // The uploads that carried the label to the backend's tables (refused batch calls wrote nothing).
    int sendsOf(const QString& label) const
    {
        int sends = 0;
        for (const StandinRequest& request : server->requests()) {
            const bool refused = GetParam().batchRefused && request.path == u"/functions/v1/batch-sync"_s;
            sends += request.method == u"POST"_s && !refused && request.body.contains(label.toUtf8()) ? 1 : 0;
        }
        return sends;
    }

    bool onServer(const QString& label) const
    {
        const QString column = QString::fromLatin1(GetParam().table) == u"tasks"_s ? u"title"_s : u"key"_s;
        const QList<QJsonObject> rows = server->rows(QString::fromLatin1(GetParam().table));
        return std::any_of(rows.begin(), rows.end(),
                           [&](const QJsonObject& row) { return row.value(column).toString() == label; });
    }
};

// The row is sent a handful of times at most (it is held back after its tries, unless a download shows it on the
// backend first, which settles it); the syncs are not run again for it, and every later row goes up once.
TEST_P(SyncUnconfirmedRows, ARowLeftOutOfEveryAnswerIsSentAFewTimesAndLaterRowsGoUpOnce)
{
    const QString hidden = u"hidden-by-a-policy"_s;
    SyncDevice& d = addDevice();
    ASSERT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    d.sync->setupInstantSync();
    d.sync->startPeriodicSync(60);
    if (GetParam().batchRefused)
        server->failNext(u"/functions/v1/batch-sync"_s, 400, "{\"message\":\"bad request\"}", 1'000'000);
    server->setLeftOutOfWriteAnswers([hidden](const QString&, const QJsonObject& row) {
        return row.value(u"title"_s).toString() == hidden || row.value(u"key"_s).toString() == hidden;
    });

    addRow(d, hidden);
    QStringList later;
    for (int minute = 1; minute <= 5; ++minute) {
        passTime(30'000);
        later.append(u"written-later-%1"_s.arg(minute));
        addRow(d, later.last());
        passTime(30'000);
    }
    ASSERT_TRUE(waitUntil([&] { return !d.sync->isSyncInProgress(); }));

    EXPECT_TRUE(onServer(hidden));
    EXPECT_GE(sendsOf(hidden), 1);
    EXPECT_LE(sendsOf(hidden), SimpleSyncService::kMaxFailures);
    // Downloads bring it back as it is here: the backend holds it, and nothing is left failing.
    EXPECT_TRUE(d.tables().deadLetters(QString::fromLatin1(GetParam().table)).isEmpty());
    EXPECT_FALSE(d.sync->lastSyncError().has_value()) << d.sync->lastSyncError()->toStdString();
    for (const QString& label : std::as_const(later)) {
        EXPECT_TRUE(onServer(label)) << label.toStdString();
        EXPECT_EQ(sendsOf(label), 1) << label.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SyncUnconfirmedRows,
    ::testing::Values(UnconfirmedCase{"tasks_batch", "tasks", false}, UnconfirmedCase{"tasks_per_table", "tasks", true},
                      UnconfirmedCase{"usage_batch", "usage_events", false},
                      UnconfirmedCase{"usage_per_table", "usage_events", true}),
    [](const auto& info) { return std::string(info.param.name); });

// How a task held back after its tries gets settled once the relay that hid it passes it again.
enum class HeldRowEnd { ComesBackInADownload, IsEditedAndGoesUp };

class SyncHeldRows : public SyncTest, public ::testing::WithParamInterface<HeldRowEnd> {};

// A relay hides a task the backend writes from every answer (to its writes, to the look before each upload, to
// downloads), so that it is held back after its tries and shown. Once the relay passes it again, the instant sync
// that settles it (a download that brings it back as it is here, or its next edit going up) clears it from the
// indicator within seconds, and its dead letter does not come back with a restart of the service.
TEST_P(SyncHeldRows, TheIndicatorFollowsTheHeldRowWithinSecondsOfTheInstantSyncThatSettlesIt)
{
    const QString hidden = u"hidden-by-a-relay"_s;
    const SyncTuning tuning{.retryDelay = std::chrono::milliseconds(0)};
    SyncDevice& d = addDevice(u"linux-a"_s, tuning);
    ASSERT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    server->failNext(u"/functions/v1/batch-sync"_s, 400, "{\"message\":\"bad request\"}", 1'000'000);
    server->setLeftOutOfWriteAnswers([hidden](const QString&, const QJsonObject& row) {
        return row.value(u"title"_s).toString() == hidden;
    });
    server->rewriteAnswers(u"GET /rest/v1/tasks"_s, [hidden](StandinReply& reply) {
        if (reply.status != 200)
            return;
        QJsonArray rows;
        for (const QJsonValue& row : QJsonDocument::fromJson(reply.body).array()) {
            if (row.toObject().value(u"title"_s).toString() != hidden)
                rows.append(row);
        }
        reply.body = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    });
    Tasks task;
    task.title = hidden;
    task.id = d.addTask(task.title);
    for (int sync = 0; sync < SimpleSyncService::kMaxFailures; ++sync) {
        clock.advance(1000);
        runTask(d.sync->syncBidirectionalIncremental());
    }
    ASSERT_EQ(runTask(d.engine().heldBackCount(d.engine().bind(u"test"_s))), 1);
    ASSERT_TRUE(d.sync->lastSyncError().value_or(QString()).contains(u"1 records failed to upload repeatedly"_s));

    server->rewriteAnswers(u"GET /rest/v1/tasks"_s, {});
    d.sync->setupInstantSync();
    clock.advance(1000);
    if (GetParam() == HeldRowEnd::ComesBackInADownload) {
        d.addTask(u"Written next"_s);
    } else {
        task.title = u"Edited"_s;
        d.write([task](SqliteService& s) { s.tasks().updateTask(task); });
    }
    passTime(SyncService::kInstantDebounce.count() + 3'000);
    EXPECT_FALSE(d.sync->lastSyncError().has_value()) << d.sync->lastSyncError()->toStdString();
    EXPECT_TRUE(d.tables().deadLetters(u"tasks"_s).isEmpty());

    ASSERT_TRUE(waitUntil([&] { return !d.sync->isSyncInProgress(); }));
    d.sync.reset();
    d.sync = std::make_unique<SyncService>(d.worker, d.client, clock, tuning);
    const FullSyncResult afterRestart = runTask(d.sync->syncBidirectionalIncremental());
    EXPECT_EQ(afterRestart.kind, FullSyncResult::Kind::WentThrough) << afterRestart.failure.toStdString();
    EXPECT_TRUE(d.tables().deadLetters(u"tasks"_s).isEmpty());
    EXPECT_EQ(runTask(d.engine().pendingUploadCount()), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, SyncHeldRows,
                         ::testing::Values(HeldRowEnd::ComesBackInADownload, HeldRowEnd::IsEditedAndGoesUp),
                         [](const auto& info) {
                             return info.param == HeldRowEnd::ComesBackInADownload ? "comes_back_in_a_download"
                                                                                   : "is_edited_and_goes_up";
                         });

using SyncDownloadAnswers = SyncAnswerTest;

// A download answered by anything but the backend's rows merges nothing and never brings the app down: the table's
// failure is told, its checkpoint stays, and the rows come once it answers.
TEST_P(SyncDownloadAnswers, ADownloadThatIsNotRowsMergesNothingAndFailsTheTable)
{
    SyncDevice& d = device();
    serverRow(u"tasks"_s, {{u"id"_s, u"t-remote"_s}, {u"title"_s, u"From elsewhere"_s}, {u"created_at"_s, 1}});
    const std::optional<SyncCheckpoint> before = d.checkpoint(u"tasks"_s);
    const QString path = QString::fromLatin1(GetParam().path);
    if (path.isEmpty()) {
        server->failNext(u"/functions/v1/batch-sync"_s, 503, "{\"message\":\"unavailable\"}", 1000);
        server->answerNext(u"GET /rest/v1/tasks"_s, GetParam().reply, 1000);
    } else {
        server->answerNext(path, GetParam().reply, 1000);
    }

    const FullSyncResult failed = runTask(d.sync->syncBidirectionalIncremental());
    ASSERT_EQ(failed.kind, FullSyncResult::Kind::Failed);
    EXPECT_TRUE(failed.failure.contains(u"tasks: "_s)) << failed.failure.toStdString();
    EXPECT_FALSE(d.row(u"tasks"_s, u"id"_s, u"t-remote"_s).has_value());
    EXPECT_TRUE(d.rows(u"tasks"_s).isEmpty());
    const std::optional<SyncCheckpoint> after = d.checkpoint(u"tasks"_s);
    EXPECT_EQ(after ? after->lastDownloadTimestamp : 0, before ? before->lastDownloadTimestamp : 0);

    server->clearFailures();
    const FullSyncResult again = runTask(d.sync->syncBidirectionalIncremental());
    EXPECT_EQ(again.kind, FullSyncResult::Kind::WentThrough) << again.failure.toStdString();
    EXPECT_TRUE(d.row(u"tasks"_s, u"id"_s, u"t-remote"_s).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, SyncDownloadAnswers,
    ::testing::Values(kPage, kEmptyObject, kOneObject, kCut),
    [](const auto& info) { return std::string(info.param.name); });

// A 503 (or 429) that names a wait is tried again after that wait, not every two seconds, and its page never
// becomes the failure shown in the sync indicator.
class SyncRetryAfter : public SyncTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SyncRetryAfter, ARefusalThatNamesAWaitIsTriedAgainAfterItAndShowsNoPage)
{
    SyncDevice& d = addDevice();
    ASSERT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::WentThrough);
    d.addTask(u"Waits for the backend"_s);
    StandinReply unavailable =
        StandinReply::raw(503, "text/html", "<html><body><h1>503 Service Unavailable</h1></body></html>");
    const bool asDate = GetParam();
    const QByteArray wait = asDate ? httpDate(clock.nowMs() + 30'000) : QByteArray("30");
    unavailable.headers.append(std::pair<QByteArray, QByteArray>("Retry-After", wait));
    server->answerNext(u"/functions/v1/batch-sync"_s, unavailable, 1000);
    server->answerNext(u"/rest/v1/"_s, unavailable, 100000);

    ASSERT_EQ(runTask(d.sync->syncBidirectionalIncremental()).kind, FullSyncResult::Kind::Failed);
    const std::optional<QString> shown = d.sync->lastSyncError();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->contains(u"HTTP 503"_s)) << shown->toStdString();
    EXPECT_FALSE(shown->contains(u'<')) << shown->toStdString();

    const int calls = syncRequests(*server);
    const qint64 waited = msUntil([&] { return syncRequests(*server) > calls; });
    EXPECT_GE(waited, 29'000);
    EXPECT_LE(waited, 31'000);
}

INSTANTIATE_TEST_SUITE_P(Forms, SyncRetryAfter, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("date") : std::string("seconds"); });

} // namespace
} // namespace orvane::test
