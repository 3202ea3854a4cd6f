#include "core/text_limits.h"
#include "store/synced_table_store.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using SyncedTableStoreTest = StoreTest;

TEST_F(SyncedTableStoreTest, DownloadedTextsAreCutToWhatTheirFieldsHold)
{
    execute(u"INSERT INTO tasks (id, title, created_at) VALUES ('known', 'short', 1)"_s);
    const QString title(5'000'000, u't');
    const QString description(text_limits::kLong + 10, u'd');
    const QList<QVariantMap> rows{
        {{u"id"_s, u"new"_s}, {u"title"_s, title}, {u"description"_s, description}, {u"created_at"_s, 1}},
        {{u"id"_s, u"known"_s}, {u"title"_s, title}, {u"created_at"_s, 1}}};

    SyncedTableStore synced(store());
    const MergeOutcome outcome = synced.mergeRows(
        u"tasks"_s, {u"id"_s}, rows, [](const QVariantMap& row) { return QVariantList{row.value(u"id"_s)}; },
        [](const QVariantMap&, const std::optional<QVariantMap>& local) {
            return local ? MergeAction::Update : MergeAction::Insert;
        });

    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(value(u"SELECT length(title) FROM tasks WHERE id = 'new'"_s).toLongLong(), text_limits::kShort);
    EXPECT_EQ(value(u"SELECT length(description) FROM tasks WHERE id = 'new'"_s).toLongLong(), text_limits::kLong);
    EXPECT_EQ(value(u"SELECT length(title) FROM tasks WHERE id = 'known'"_s).toLongLong(), text_limits::kShort);
}

// The upload selection reads usage events through an index that leaves out the rows the sync engine wrote
// (local_updated_at 0): from a time at or after the epoch it finds exactly the later rows, before it every row.
TEST_F(SyncedTableStoreTest, ChangedUsageEventsAreTheRowsChangedAfterTheTimeGiven)
{
    for (const auto& [id, updated] : {std::pair{"downloaded", 0}, {"early", 5}, {"late", 10}}) {
        execute(u"INSERT INTO usage_events (id, start_time, created_at, local_updated_at) VALUES (?, 1, 1, ?)"_s,
                {QString::fromLatin1(id), updated});
    }
    SyncedTableStore synced(store());
    const auto ids = [&](qint64 since) {
        QStringList found;
        for (const QVariantMap& row : synced.changedRows(u"usage_events"_s, since, {since, 0}, 10).rows)
            found << row.value(u"id"_s).toString();
        return found;
    };
    EXPECT_EQ(ids(0), (QStringList{u"early"_s, u"late"_s}));
    EXPECT_EQ(ids(5), QStringList{u"late"_s});
    EXPECT_EQ(ids(-1), (QStringList{u"downloaded"_s, u"early"_s, u"late"_s}));
    EXPECT_EQ(synced.countChangedRows(u"usage_events"_s, 0), 2);
    EXPECT_EQ(synced.countChangedRows(u"usage_events"_s, -1), 3);
}

// Uploaded events leave the upload index; one changed after it was read for the upload, or changed again after
// the upload, is still (or again) there to be sent. Tombstones and other tables keep their times.
TEST_F(SyncedTableStoreTest, UploadedUsageEventsLeaveTheUploadIndexUntilTheyChangeAgain)
{
    const qint64 recorded = clock().nowMs();
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 9, 9), 600),
                               appEvent(u"mail"_s, localTime(2026, 3, 9, 10), 300),
                               appEvent(u"notes"_s, localTime(2026, 3, 9, 11), 60),
                               appEvent(u"code"_s, localTime(2026, 3, 8, 9), 60)});
    execute(u"UPDATE usage_events SET is_deleted = 1 WHERE key = 'notes'"_s);
    execute(u"INSERT INTO tasks (id, title, created_at, local_updated_at) VALUES ('task', 'a task', 1, 7)"_s);
    SyncedTableStore synced(store());
    const auto pending = [&] {
        QStringList keys;
        for (const QVariantMap& row : synced.changedRows(u"usage_events"_s, 0, {}, 10).rows)
            keys << row.value(u"key"_s).toString();
        keys.sort();
        return keys;
    };
    const QList<QVariantMap> read = synced.changedRows(u"usage_events"_s, 0, {}, 10).rows;
    clock().advance(1000);
    store().usageEvents().updateTypeByKey(u"app"_s, u"mail"_s, u"work"_s); // changed while the rows were on their way

    synced.markUploaded(u"usage_events"_s, read);
    synced.markUploaded(u"tasks"_s, synced.changedRows(u"tasks"_s, 0, {}, 10).rows);
    EXPECT_EQ(pending(), (QStringList{u"mail"_s, u"notes"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM usage_events INDEXED BY idx_usage_events_local_updated "
                    "WHERE local_updated_at > 0"_s).toInt(), 2);
    EXPECT_EQ(value(u"SELECT local_updated_at FROM tasks"_s).toInt(), 7);
    EXPECT_EQ(store().usageEvents().getMaxTimestampForDate(QDate(2026, 3, 8)), recorded); // its recording time stands

    clock().advance(1000);
    store().usageEvents().updateTypeByKey(u"app"_s, u"code"_s, u"work"_s);
    EXPECT_EQ(pending(), (QStringList{u"code"_s, u"code"_s, u"mail"_s, u"notes"_s}));
    EXPECT_EQ(store().usageEvents().getMaxTimestampForDate(QDate(2026, 3, 9)), clock().nowMs());
}

// The version a row last agreed on with the backend only moves forward: a late answer about an older version (a
// realtime change that arrives after a download went past it) leaves the newer one. Rows of other tables apart.
TEST_F(SyncedTableStoreTest, AnAgreedVersionGivesWayOnlyToALaterOne)
{
    SyncedTableStore synced(store());
    synced.saveAgreedVersions(u"tasks"_s, {{u"t"_s, 50, u"fifty"_s}});
    synced.saveAgreedVersions(u"tasks"_s, {{u"t"_s, 30, u"thirty"_s}});
    synced.saveAgreedVersions(u"goals"_s, {{u"t"_s, 10, u"a goal"_s}});
    EXPECT_EQ(synced.agreedVersion(u"tasks"_s, u"t"_s)->contentDigest, u"fifty"_s);

    synced.saveAgreedVersions(u"tasks"_s, {{u"t"_s, 70, u"seventy"_s}});
    const std::optional<AgreedVersion> task = synced.agreedVersion(u"tasks"_s, u"t"_s);
    ASSERT_TRUE(task.has_value());
    EXPECT_EQ(task->serverUpdatedAt, 70);
    EXPECT_EQ(task->contentDigest, u"seventy"_s);
    EXPECT_EQ(synced.agreedVersion(u"goals"_s, u"t"_s)->contentDigest, u"a goal"_s);
    EXPECT_FALSE(synced.agreedVersion(u"tasks"_s, u"other"_s).has_value());
}

} // namespace
} // namespace orvane::test
