#include "analysis/activity_block_generator.h"
#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "store/sqlite_service.h"
#include "support/store_test.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

const QDateTime kBase = localTime(2026, 3, 10, 9, 0, 0);

struct Ev {
    qint64 startMs;
    qint64 endMs;
    const char* type;
    const char* category = "app";
};

UsageEvent makeEvent(const Ev& e, int index)
{
    UsageEvent event;
    event.category = QString::fromLatin1(e.category);
    event.key = u"app%1"_s.arg(index);
    event.appName = event.key;
    event.title = event.key + u" title"_s;
    event.type = QString::fromLatin1(e.type);
    event.startTime = kBase.addMSecs(e.startMs);
    event.endTime = kBase.addMSecs(e.endMs);
    event.durationSeconds = (e.endMs - e.startMs) / 1000;
    return event;
}

// Blocks as "kind type start-end" in ms after the base, for readable comparisons.
QStringList describe(const QList<ActivityBlockGenerator::RawBlock>& blocks)
{
    QStringList out;
    for (const auto& block : blocks)
        out << u"%1 %2 %3-%4"_s.arg(block.blockType, block.usageTypeId.value_or(u"-"_s))
                   .arg(block.start - kBase.toMSecsSinceEpoch())
                   .arg(block.end - kBase.toMSecsSinceEpoch());
    return out;
}

struct BlockCase {
    const char* name;
    std::vector<Ev> events;
    std::optional<std::pair<qint64, std::optional<qint64>>> taskSession; // start, end (none: running)
    qint64 nowMs;
    QStringList expected;
};

class BlockCutting : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockCutting, CutsTheDayIntoBlocks)
{
    const BlockCase& c = GetParam();
    QList<UsageEvent> events;
    for (size_t i = 0; i < c.events.size(); ++i)
        events.append(makeEvent(c.events[i], static_cast<int>(i)));
    QList<TaskSession> tasks;
    if (c.taskSession) {
        TaskSession session;
        session.taskId = u"t1"_s;
        session.startTime = kBase.addMSecs(c.taskSession->first);
        if (c.taskSession->second)
            session.endTime = kBase.addMSecs(*c.taskSession->second);
        tasks.append(session);
    }
    const auto sessions = ActivityBlockGenerator::detectSessions(events);
    const auto blocks = ActivityBlockGenerator::buildRawBlocks(sessions, tasks, {},
                                                               kBase.toMSecsSinceEpoch() + c.nowMs);
    EXPECT_EQ(describe(blocks), c.expected);
}

constexpr qint64 kMin = 60'000;

INSTANTIATE_TEST_SUITE_P(Days, BlockCutting, ::testing::Values(
    BlockCase{"TwelveMinutesOfOneTypeMakeOneBlock", {{0, 12 * kMin, "work"}}, {}, 0,
              {"activity work 0-720000"}},
    BlockCase{"GapOfFifteenMinutesStaysOneSession", {{0, 5 * kMin, "work"}, {20 * kMin, 25 * kMin, "work"}}, {}, 0,
              {"activity work 0-1500000"}},
    BlockCase{"GapOneMillisecondLongerMakesABreak",
              {{0, 5 * kMin, "work"}, {20 * kMin + 1, 25 * kMin + 1, "work"}}, {}, 0,
              {"activity work 0-300000", "break - 300000-1200001", "activity work 1200001-1500001"}},
    BlockCase{"IdleTimeIsNoActivity", {{0, 10 * kMin, "work"}, {10 * kMin, 40 * kMin, "default", "idle"}}, {}, 0,
              {"activity work 0-600000"}},
    BlockCase{"TwoMinuteBlockStays", {{0, 2 * kMin, "work"}}, {}, 0, {"activity work 0-120000"}},
    BlockCase{"ShorterBlockIsDroppedAndNotCovered",
              {{0, 10 * kMin, "work"}, {10 * kMin, 12 * kMin - 1, "entertainment"}}, {}, 0,
              {"activity work 0-600000"}},
    BlockCase{"EqualOverlapGoesToTheLaterType",
              {{0, 150'000, "work"}, {150'000, 5 * kMin, "entertainment"}}, {}, 0,
              {"activity entertainment 0-300000"}},
    BlockCase{"TypesChangeBetweenWindows",
              {{0, 5 * kMin, "work"}, {5 * kMin, 15 * kMin, "entertainment"}, {15 * kMin, 20 * kMin, "work"}}, {}, 0,
              {"activity work 0-300000", "activity entertainment 300000-900000", "activity work 900000-1200000"}},
    BlockCase{"RunningTaskCutsAtItsStartAndNow", {{0, 20 * kMin, "work"}},
              std::pair<qint64, std::optional<qint64>>{7 * kMin, std::nullopt}, 15 * kMin,
              {"activity work 0-420000", "activity work 420000-900000", "activity work 900000-1200000"}},
    BlockCase{"OnlyIdleGivesNothing", {{0, 30 * kMin, "default", "idle"}}, {}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockLabels, KnownTypeGivesItsLabelUnknownItsId)
{
    const QList<UsageEvent> events{makeEvent({0, 5 * kMin, "work"}, 0), makeEvent({5 * kMin, 10 * kMin, "custom"}, 1)};
    UsageType work;
    work.id = u"work"_s;
    work.label = u"Work"_s;
    const auto blocks = ActivityBlockGenerator::buildRawBlocks(ActivityBlockGenerator::detectSessions(events), {},
                                                               {{u"work"_s, work}}, 0);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].label, u"Work"_s);
    EXPECT_EQ(blocks[1].label, u"custom"_s);
}

class BlockGeneration : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store().setCurrentDeviceId(kDeviceId);
        store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"work"_s);
        store().usageTypes().setAssignment(u"app"_s, u"player"_s, u"entertainment"_s);
    }
    void record(const QString& key, const QDateTime& start, qint64 seconds, const QString& title = {})
    {
        UsageEvent event = test::appEvent(key, start, seconds);
        if (!title.isEmpty())
            event.title = title;
        store().usageEvents().insertEvents({event});
    }
    // One generation run, awaited to its end.
    QList<ActivityBlock> generate(const QDateTime& day)
    {
        ActivityBlockGenerator generator(worker(), clock(), [this] { return userId; });
        return test::runTask(generator.generateForDate(day));
    }
    static int blockChanges(const QSignalSpy& told)
    {
        return static_cast<int>(std::count_if(told.begin(), told.end(), [](const QList<QVariant>& signal) {
            return signal.at(0).toString() == u"activity_blocks"_s;
        }));
    }

    QString userId;
};

TEST_F(BlockGeneration, SecondRunOnUnchangedDataWritesNothing)
{
    record(u"editor"_s, kBase, 20 * 60);
    record(u"player"_s, kBase.addSecs(20 * 60), 10 * 60);
    QSignalSpy told(&bus(), &ChangeBus::tableChanged);

    const auto first = generate(kBase);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].id, ActivityBlockGenerator::blockId(u"local"_s, u"2026-03-10"_s, kBase.toMSecsSinceEpoch()));
    EXPECT_EQ(first[0].label, u"Work"_s);
    EXPECT_EQ(first[0].durationSeconds, 20 * 60);
    EXPECT_EQ(first[0].deviceId, kDeviceId);
    EXPECT_EQ(blockChanges(told), 1) << "the worker publishes the run's writes once";

    clock().advance(60'000);
    EXPECT_TRUE(generate(kBase).isEmpty());
    EXPECT_EQ(blockChanges(told), 1);
    EXPECT_EQ(store().activityBlocks().getBlocksForDate(u"2026-03-10"_s).size(), 2);
}

TEST_F(BlockGeneration, EnrichedBlockKeepsItsTextsWhenItGrows)
{
    record(u"editor"_s, kBase, 10 * 60);
    auto blocks = generate(kBase);
    ASSERT_EQ(blocks.size(), 1);
    ActivityBlock enriched = blocks[0];
    enriched.label = u"Writing the report"_s;
    enriched.description = u"Drafting"_s;
    enriched.isAiEnriched = true;
    store().activityBlocks().upsertBlocks({enriched});

    record(u"editor"_s, kBase.addSecs(10 * 60), 5 * 60, u"another title"_s);
    blocks = generate(kBase);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].id, enriched.id);
    EXPECT_EQ(blocks[0].label, u"Writing the report"_s);
    EXPECT_EQ(blocks[0].description, u"Drafting"_s);
    EXPECT_TRUE(blocks[0].isAiEnriched);
    EXPECT_EQ(blocks[0].endTime, kBase.addSecs(15 * 60).toMSecsSinceEpoch());
    EXPECT_EQ(blocks[0].createdAt, enriched.createdAt);
}

TEST_F(BlockGeneration, BlockKeepsThreeTitlesAndEveryApp)
{
    for (int i = 0; i < 5; ++i)
        record(u"editor"_s, kBase.addSecs(i * 60), 60, u"title %1"_s.arg(i));
    const auto first = generate(kBase);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].titles.size(), 3);
    EXPECT_EQ(first[0].apps, QStringList{u"editor"_s});
}

TEST_F(BlockGeneration, SigningInRenamesTheDaysBlocks)
{
    record(u"editor"_s, kBase, 10 * 60);
    const auto local = generate(kBase);
    userId = u"user-1"_s;
    const auto signedIn = generate(kBase);
    ASSERT_EQ(signedIn.size(), 1);
    EXPECT_NE(signedIn[0].id, local[0].id);
    const auto stored = store().activityBlocks().getBlocksForDate(u"2026-03-10"_s);
    ASSERT_EQ(stored.size(), 1); // the old id is deleted as stale
    EXPECT_EQ(stored[0].id, signedIn[0].id);
}

TEST_F(BlockGeneration, DayWithoutActivityLosesItsBlocks)
{
    record(u"editor"_s, kBase, 10 * 60);
    generate(kBase);
    QSignalSpy told(&bus(), &ChangeBus::tableChanged);

    // All-idle day: stale deletion, no write.
    UsageEvent idle = test::appEvent(u"idle"_s, kBase.addDays(1), 3600);
    idle.category = u"idle"_s;
    store().usageEvents().insertEvents({idle});
    ActivityBlock other;
    other.id = u"old"_s;
    other.date = u"2026-03-11"_s;
    store().activityBlocks().upsertBlocks({other});
    EXPECT_TRUE(generate(kBase.addDays(1)).isEmpty());
    EXPECT_TRUE(store().activityBlocks().getBlocksForDate(u"2026-03-11"_s).isEmpty());

    // A day without events: everything of the date goes.
    other.date = u"2026-03-12"_s;
    store().activityBlocks().upsertBlocks({other});
    EXPECT_TRUE(generate(kBase.addDays(2)).isEmpty());
    EXPECT_TRUE(store().activityBlocks().getBlocksForDate(u"2026-03-12"_s).isEmpty());
    EXPECT_EQ(blockChanges(told), 2) << "each run's deletion is published once, as every committed write";
}

TEST_F(BlockGeneration, EventsAfterMidnightBelongToTheNextDay)
{
    const QDateTime late = localTime(2026, 3, 10, 23, 50, 0);
    record(u"editor"_s, late, 10 * 60);
    record(u"player"_s, localTime(2026, 3, 11, 0, 0, 0), 10 * 60);
    const auto blocks = generate(late);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].endTime, localTime(2026, 3, 11, 0, 0, 0).toMSecsSinceEpoch());
    EXPECT_EQ(blocks[0].usageTypeId, u"work"_s);
}

} // namespace
} // namespace orvane
