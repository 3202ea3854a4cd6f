#include "core/change_bus.h"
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

TEST(ChangeBus, EachTableOfAChangeIsToldWithItsOriginAndAnEmptyChangeIsNotPublished)
{
    test::FakeClock clock;
    ChangeBus bus(clock);
    QSignalSpy single(&bus, &ChangeBus::tableChanged);
    QSignalSpy batches(&bus, &ChangeBus::tablesChanged);
    bus.publish({}, ChangeOrigin::Local);
    bus.publish({u"tasks"_s, u"goals"_s}, ChangeOrigin::Local);
    bus.publish({u"tasks"_s}, ChangeOrigin::Remote);
    ASSERT_EQ(single.count(), 3);
    EXPECT_EQ(single.at(2).at(0).toString(), u"tasks"_s);
    EXPECT_EQ(single.at(2).at(1).value<ChangeOrigin>(), ChangeOrigin::Remote);
    clock.advance(ChangeBus::kBatchDelayMs);
    ASSERT_EQ(batches.count(), 1);
    EXPECT_EQ(batches.at(0).at(0).value<QSet<QString>>(), (QSet<QString>{u"tasks"_s, u"goals"_s}));
}

} // namespace
} // namespace orvane
