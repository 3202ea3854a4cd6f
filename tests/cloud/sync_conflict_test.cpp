#include "sync_fixture.h"

#include "cloud/sync/synced_table_catalogue.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// Two devices edit the same task, one after the other (or at the same millisecond), each without seeing the
// other's edit, then both sync: the later edit must end up on both devices and on the backend.
enum class Edit { Rename, Complete, Delete };

struct ConflictCase {
    const char* name;
    Edit a;              // device A's edit, made first
    Edit b;              // device B's edit, made 1 s later (or at the same time)
    bool sameTime;
    bool olderSyncsFirst; // A (the older edit) reaches the backend first; else B was online and A offline
    bool perTable;       // through the per-table path (instant sync) instead of the batch exchange
    const char* title;   // expected everywhere
    const char* status;
    bool deleted;
};

class SyncConflict : public SyncTest, public ::testing::WithParamInterface<ConflictCase> {
protected:
    void edit(SyncDevice& device, Edit what, const QString& title)
    {
        device.write([this, what, title](SqliteService& s) {
            switch (what) {
            case Edit::Rename: s.tasks().updateTaskDetails(m_id, title, std::nullopt, false); break;
            case Edit::Complete: s.tasks().updateTaskStatus(m_id, u"completed"_s); break;
            case Edit::Delete: s.tasks().deleteTask(m_id); break;
            }
        });
    }

    void sync(SyncDevice& device, bool perTable)
    {
        if (perTable) {
            runTask(device.engine().uploadChanges(u"tasks"_s));
            runTask(device.engine().downloadChanges(u"tasks"_s));
        } else {
            runTask(device.sync->syncBidirectionalIncremental());
        }
        clock.advance(10);
    }

    QString m_id; // the task both devices edit
};

TEST_P(SyncConflict, TheLaterEditWinsEverywhereAndNoRowVanishes)
{
    const ConflictCase c = GetParam();
    SyncDevice& a = addDevice(u"linux-a"_s);
    SyncDevice& b = addDevice(u"linux-b"_s);
    m_id = a.addTask(u"Original"_s);
    sync(a, false);
    sync(b, false);
    ASSERT_TRUE(b.row(u"tasks"_s, u"id"_s, m_id).has_value());

    clock.advance(1000);
    edit(a, c.a, u"A title"_s);
    if (!c.sameTime)
        clock.advance(1000);
    edit(b, c.b, u"B title"_s);
    clock.advance(1000);

    SyncDevice& first = c.olderSyncsFirst ? a : b;
    SyncDevice& second = c.olderSyncsFirst ? b : a;
    sync(first, c.perTable);
    sync(second, c.perTable);
    sync(first, c.perTable);
    sync(second, c.perTable);

    const auto check = [&c](const QVariantMap& row, const char* where) {
        EXPECT_EQ(row.value(u"title"_s).toString(), QString::fromLatin1(c.title)) << where;
        EXPECT_EQ(row.value(u"status"_s).toString(), QString::fromLatin1(c.status)) << where;
        EXPECT_EQ(synced::isDeleted(row.value(u"is_deleted"_s)), c.deleted) << where;
    };
    for (SyncDevice* device : {&a, &b}) {
        const auto row = device->row(u"tasks"_s, u"id"_s, m_id);
        ASSERT_TRUE(row.has_value()) << "a row vanished without a tombstone";
        check(*row, device == &a ? "device A" : "device B");
        EXPECT_EQ(runTask(device->engine().pendingUploadCount()), 0) << "a superseded change waits to go up";
    }
    const QList<QJsonObject> stored = server->rows(u"tasks"_s);
    ASSERT_EQ(stored.size(), 1);
    check(synced::fromServerRow(stored.first()), "backend");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncConflict,
    ::testing::Values(
        ConflictCase{"edit_edit_older_offline", Edit::Rename, Edit::Rename, false, false, false, "B title",
                     "pending", false},
        ConflictCase{"edit_edit_newer_offline", Edit::Rename, Edit::Rename, false, true, false, "B title", "pending",
                     false},
        ConflictCase{"edit_edit_per_table", Edit::Rename, Edit::Rename, false, false, true, "B title", "pending",
                     false},
        ConflictCase{"status_then_rename", Edit::Complete, Edit::Rename, false, false, false, "B title", "pending",
                     false},
        ConflictCase{"rename_then_status", Edit::Rename, Edit::Complete, false, false, false, "Original",
                     "completed", false},
        ConflictCase{"edit_then_delete", Edit::Rename, Edit::Delete, false, false, false, "Original", "pending",
                     true},
        ConflictCase{"edit_then_delete_per_table", Edit::Rename, Edit::Delete, false, true, true, "Original",
                     "pending", true},
        ConflictCase{"delete_then_edit", Edit::Delete, Edit::Rename, false, false, false, "B title", "pending",
                     false},
        ConflictCase{"delete_then_edit_older_first", Edit::Delete, Edit::Rename, false, true, false, "B title",
                     "pending", false},
        ConflictCase{"equal_times_later_device_wins", Edit::Rename, Edit::Rename, true, true, false, "B title",
                     "pending", false},
        ConflictCase{"equal_times_either_order", Edit::Rename, Edit::Rename, true, false, false, "B title",
                     "pending", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::test
