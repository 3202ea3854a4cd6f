// The home page and the insights colour time by category from the app's one category colour state, with its
// reading of colour texts.

#include "home_fixture.h"
#include "insights_fixture.h"
#include "support/test_app_context.h"
#include "ui/pages/home/home_data_state.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::localTime;

const QColor kOdd = QColor::fromRgba(0xFF123456u); // what "12#3456" reads as

class HomeCategoryColours : public test::HomeTest {};

TEST_F(HomeCategoryColours, DeviceTracksTakeTheSharedColours)
{
    store().usageTypes().add(u"Odd"_s, u"12#3456"_s);
    store().usageTypes().setAssignment(u"app"_s, u"editor"_s, u"odd"_s);
    store().usageEvents().insertEvents({test::appEvent(u"editor"_s, localTime(2026, 3, 10, 8, 0), 600)});
    test::TestAppContext app(clock(), worker(), dataPath());
    HomeDataState state(worker(), clock(), *bus, {}, CategoryColorState::sourceOf(app.context()));
    state.invalidate();
    settle();

    ASSERT_NE(state.heldData(), nullptr);
    const QList<TimelineTrack>& tracks = state.heldData()->tracks;
    ASSERT_EQ(tracks.size(), 3); // tasks, activity, this device
    ASSERT_EQ(tracks[2].blocks.size(), 1);
    EXPECT_EQ(tracks[2].blocks[0].color.rgb(), kOdd.rgb());
}

class InsightsCategoryColours : public test::InsightsFixture {};

TEST_F(InsightsCategoryColours, DayAndPeriodTakeTheSharedColours)
{
    store().usageTypes().add(u"Odd"_s, u"12#3456"_s);
    addEvent({.key = u"editor"_s, .start = localTime(2026, 3, 10, 8, 0), .seconds = 600, .type = u"odd"_s});

    const ActivityData day = *loaded().activity;
    ASSERT_EQ(day.deviceBlocks.size(), 1);
    ASSERT_EQ(day.deviceBlocks[0].blocks.size(), 1);
    EXPECT_EQ(day.deviceBlocks[0].blocks[0].color.rgb(), kOdd.rgb());

    state().switchScope(InsightsScope::Week);
    const PeriodStatsData week = *loaded().periodStats;
    ASSERT_FALSE(week.categories.isEmpty());
    EXPECT_EQ(week.categories[0].color.rgb(), kOdd.rgb());
}

} // namespace
} // namespace orvane
