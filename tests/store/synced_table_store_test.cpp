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

} // namespace
} // namespace orvane::test
