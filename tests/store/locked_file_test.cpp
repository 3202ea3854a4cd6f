#include "store/synced_table_store.h"
#include "support/other_program.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {
namespace {

// A store whose writes wait only briefly for another program's lock.
class LockedFileTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        reopen(StoreOptions{.busyTimeoutMs = 20});
        worker().wait([](SqliteService& store) { store.open(); });
    }

    static QList<UsageEvent> events(int n, int minute)
    {
        QList<UsageEvent> made;
        for (int i = 0; i < n; ++i)
            made.append(appEvent(u"app"_s + QString::number(i), localTime(2026, 3, 10, 8, minute, i * 10), 10));
        return made;
    }
};

// A write that meets the lock fails; once the lock is gone, the store writes again, and what it writes is
// committed (another program sees it), whichever write met the lock.
TEST_F(LockedFileTest, AfterAWriteFailedOnAnotherProgramsLockTheStoreWritesAgainOnceItIsGone)
{
    struct Case {
        const char* name;
        std::function<void(SqliteService&)> write;
    };
    const std::vector<Case> cases{
        {"a batch of events", [](SqliteService& store) { store.usageEvents().insertEvents(events(3, 1)); }},
        {"a single event", [](SqliteService& store) { store.usageEvents().insertEvents(events(1, 2)); }},
        {"a segment merged into its stored row",
         [](SqliteService& store) {
             UsageEvent longer = events(1, 0).first();
             longer.endTime = longer.endTime.addSecs(30);
             longer.durationSeconds += 30;
             store.usageEvents().insertEvents({longer});
         }},
        {"uploaded events noted",
         [](SqliteService& store) {
             SyncedTableStore(store).markUploaded(u"usage_events"_s,
                                                 {{{u"id"_s, u"any"_s}, {u"local_updated_at"_s, 1}}});
         }},
    };
    OtherProgram other(store().databasePath());
    int minute = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().usageEvents().insertEvents(events(1, 0)); // the stored segment of the merge
        other.lock();
        EXPECT_ANY_THROW(c.write(store()));
        other.unlock();

        const qint64 before = other.count("usage_events");
        EXPECT_NO_THROW(store().usageEvents().insertEvents(events(2, minute++)));
        EXPECT_EQ(other.count("usage_events"), before + 2);
    }
    // The user's action of the same kind.
    EXPECT_NO_THROW(store().tasks().createDefaultCategories());
    EXPECT_EQ(other.count("tasks"), 4);
}

} // namespace
} // namespace orvane::test
