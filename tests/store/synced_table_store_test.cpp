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

} // namespace
} // namespace orvane::test
