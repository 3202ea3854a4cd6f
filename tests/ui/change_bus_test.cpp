#include "core/change_bus.h"
#include "core/synced_table_names.h"
#include "support/fake_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(ChangeBus, PublishesEachNameAtOnceAndTheGatheredSetAfterAQuietPeriod)
{
    test::FakeClock clock;
    ChangeBus bus(clock);
    QSignalSpy single(&bus, &ChangeBus::tableChanged);
    QSignalSpy batches(&bus, &ChangeBus::tablesChanged);

    bus.notifyTable(u"tasks"_s);
    clock.advance(60);
    bus.notifyTable(u"goals"_s);
    bus.notifyTable(u"tasks"_s);
    EXPECT_EQ(single.count(), 3);

    clock.advance(99); // 100 ms after the last name have not passed yet
    EXPECT_EQ(batches.count(), 0);
    clock.advance(1);
    ASSERT_EQ(batches.count(), 1);
    EXPECT_EQ(batches.at(0).at(0).value<QSet<QString>>(), (QSet<QString>{u"tasks"_s, u"goals"_s}));

    bus.notifyTable(u"usage_events"_s);
    clock.advance(100);
    ASSERT_EQ(batches.count(), 2);
    EXPECT_EQ(batches.at(1).at(0).value<QSet<QString>>(), QSet<QString>{u"usage_events"_s});
}

TEST(ChangeBus, NotifyAllPublishesTheTwelveSyncedTablesAsOneSet)
{
    test::FakeClock clock;
    ChangeBus bus(clock);
    QSignalSpy batches(&bus, &ChangeBus::tablesChanged);
    bus.notifyTable(u"tasks"_s);
    bus.notifyAll();
    clock.advance(100);
    ASSERT_EQ(batches.count(), 1);
    const auto names = batches.at(0).at(0).value<QSet<QString>>();
    EXPECT_EQ(names.size(), 12);
    EXPECT_EQ(names, QSet<QString>(syncedTableNames().begin(), syncedTableNames().end()));
}

} // namespace
} // namespace orvane
