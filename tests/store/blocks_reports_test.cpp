#include "store/activity_block_dao.h"
#include "store/ai_report_dao.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class BlocksAndReports : public test::StoreTest {
protected:
    ActivityBlock block(const QString& id, const QString& date, qint64 start)
    {
        ActivityBlock b;
        b.id = id;
        b.date = date;
        b.startTime = start;
        b.endTime = start + 60'000;
        b.durationSeconds = 60;
        b.label = u"Coding"_s;
        b.apps = {u"code"_s};
        b.localUpdatedAt = 1;
        return b;
    }

    void addReport(const QString& id, const QString& type, const QString& date, qint64 updatedAt, qint64 periodStart = 0)
    {
        sql::execute(db(),
                     "INSERT INTO ai_reports (id, report_type, period_start, period_end, date, title, content, "
                     "created_at, updated_at) VALUES (?, ?, ?, ?, ?, 't', 'c', 0, ?)",
                     {id, type, periodStart, periodStart + 1, date, updatedAt});
    }
};

TEST_F(BlocksAndReports, BlocksAreWrittenWholeAndReadPerDay)
{
    ActivityBlockDao& blocks = daos().activityBlocks;
    ActivityBlock enriched = block("b2", "2026-03-10", 2000);
    enriched.isAiEnriched = true;
    blocks.upsertBlocks({block("b1", "2026-03-10", 3000), enriched, block("b3", "2026-03-11", 1000)});

    auto day = blocks.getBlocksForDate("2026-03-10");
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(day[0].id, "b2"); // by start
    EXPECT_EQ(day[0].localUpdatedAt, clock().nowMs()); // the call's time, not the block's
    EXPECT_EQ(day[1].apps, QStringList{"code"});
    ASSERT_EQ(blocks.getUnenrichedBlocks("2026-03-10").size(), 1);

    // A block read as deleted is written back deleted.
    ActivityBlock deleted = block("b1", "2026-03-10", 3000);
    deleted.isDeleted = 1;
    blocks.upsertBlocks({deleted});
    EXPECT_EQ(blocks.getBlocksForDate("2026-03-10").size(), 1);

    blocks.deleteBlocks({});
    clock().advance(5000);
    blocks.deleteBlocksForDate("2026-03-10");
    EXPECT_TRUE(blocks.getBlocksForDate("2026-03-10").isEmpty());
    // Rows already deleted keep their stamp.
    EXPECT_EQ(value("SELECT local_updated_at FROM activity_blocks WHERE id = 'b1'").toLongLong(), clock().nowMs() - 5000);

    blocks.deleteBlocks({"b3"});
    EXPECT_TRUE(blocks.getBlocksForDate("2026-03-11").isEmpty());
}

TEST_F(BlocksAndReports, DuplicateReportsKeepTheLatestUpdate)
{
    addReport("a", "daily", "2026-03-10", 1);
    addReport("b", "daily", "2026-03-10", 3);
    addReport("c", "daily", "2026-03-10", 2);
    addReport("w", "weekly", "2026-03-10", 1);
    addReport("d", "daily", "2026-03-09", 1);

    AiReportDao& reports = daos().aiReports;
    EXPECT_EQ(reports.deduplicateReports(), 2);
    EXPECT_EQ(reports.getReport("2026-03-10")->id, "b");
    EXPECT_EQ(count("ai_reports", "is_deleted = 0"), 3);
    EXPECT_EQ(reports.deduplicateReports(), 0);
}

TEST_F(BlocksAndReports, ReportReadsByDayAndType)
{
    addReport("w1", "weekly", "2026-03-09", 1, 100);
    addReport("w2", "weekly", "2026-03-16", 1, 200);
    addReport("w3", "weekly", "2026-03-23", 1, 300);
    AiReportDao& reports = daos().aiReports;
    EXPECT_FALSE(reports.getReport("2026-03-09")); // only a weekly report that day
    const auto latest = reports.getReportsByType("weekly", 2);
    ASSERT_EQ(latest.size(), 2);
    EXPECT_EQ(latest[0].id, "w3");
    EXPECT_EQ(latest[1].id, "w2");
}

} // namespace
} // namespace orvane
