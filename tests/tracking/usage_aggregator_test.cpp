#include "core/text_limits.h"
#include "support/fake_clock.h"
#include "tracking/clocked_idle_source.h"
#include "support/fake_platform.h"
#include "tracking/usage_aggregator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::FakeClock;
using test::localTime;

const QDateTime kMorning = localTime(2026, 3, 2, 9, 0, 0);

// One aggregator on a fake clock; times in a script are whole seconds after the start.
struct Harness {
    explicit Harness(QDateTime startAt = kMorning)
        : clock(startAt), startMs(startAt.toMSecsSinceEpoch()), idle(clock),
          aggregator(foreground, idle, clock, generation, u"linux-device"_s, u"desk"_s,
                     [this](const QString& host) { return lookup(host); })
    {
        QObject::connect(&aggregator, &UsageAggregator::usageEvent,
                         [this](const UsageEvent& event, const DataGeneration::Stamp& stamp) {
                             events.push_back(event);
                             generations.push_back(stamp.number());
                         });
        aggregator.start();
    }

    void runTo(int second) { clock.advance(startMs + second * 1000LL - clock.nowMs()); }
    void clearData() { generation.advance(clock.nowMs()); } // as the store does when the data is cleared
    void app(const QString& name, const QString& title = u"Window"_s)
    {
        foreground.show(name, title, u"/usr/bin/"_s + name);
    }
    void browser() { foreground.show(u"Google Chrome"_s, u"Tab"_s, u"/opt/google/chrome/chrome"_s); }

    std::optional<QString> lookup(const QString& host)
    {
        if (host == u"broken.example")
            throw std::runtime_error("alias table unavailable");
        if (host == u"example.org")
            return u"Example"_s;
        return std::nullopt;
    }

    FakeClock clock;
    qint64 startMs;
    DataGeneration generation;
    test::FakeForegroundSource foreground;
    test::ClockedIdleSource idle;
    UsageAggregator aggregator;
    std::vector<UsageEvent> events;
    std::vector<quint64> generations; // of each event
};

struct Expected {
    const char* category;
    const char* key;
    int start;
    int duration;
    const char* appName = nullptr; // checked when given
    quint64 generation = 0;        // of the local data
};

struct AggregatorCase {
    const char* name;
    std::function<void(Harness&)> script;
    std::vector<Expected> events;
    QDateTime startAt = kMorning;
};

void PrintTo(const AggregatorCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class AggregatorScript : public ::testing::TestWithParam<AggregatorCase> {};

TEST_P(AggregatorScript, EmitsExpectedEvents)
{
    Harness h(GetParam().startAt);
    GetParam().script(h);

    const std::vector<Expected>& expected = GetParam().events;
    ASSERT_EQ(h.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const UsageEvent& event = h.events[i];
        EXPECT_EQ(event.category, QString::fromUtf8(expected[i].category));
        EXPECT_EQ(event.key, QString::fromUtf8(expected[i].key));
        EXPECT_EQ(event.startTime.toMSecsSinceEpoch(), h.startMs + expected[i].start * 1000LL);
        EXPECT_EQ(event.durationSeconds, expected[i].duration);
        EXPECT_EQ(event.endTime.toMSecsSinceEpoch(), event.startTime.toMSecsSinceEpoch() + event.durationSeconds * 1000);
        if (expected[i].appName) {
            EXPECT_EQ(event.appName, QString::fromUtf8(expected[i].appName));
        }
        EXPECT_EQ(h.generations[i], expected[i].generation);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AggregatorScript,
    ::testing::Values(
        AggregatorCase{"QuickSwitchOnlyReplacesKey",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(1);
                           h.app(u"terminal"_s);
                           h.runTo(10);
                           h.aggregator.stop();
                       },
                       {{"app", "terminal", 1, 9}}},
        AggregatorCase{"SwitchAfterThreeSecondsKeepsBoth",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(3);
                           h.app(u"terminal"_s);
                           h.runTo(10);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 3}, {"app", "terminal", 4, 6}}},
        AggregatorCase{"LongUseIsCutEveryTenMinutes",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(1501);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 600}, {"app", "editor", 601, 600}, {"app", "editor", 1201, 300}}},
        AggregatorCase{"MidnightEndsTheSegment",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(70);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 59}, {"app", "editor", 60, 10}},
                       localTime(2026, 3, 1, 23, 59, 0)},
        AggregatorCase{"IdleSegmentStartsAtDetectionAndEndsAtInput",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.idle.input();
                           h.runTo(700);
                           h.idle.input();
                           h.runTo(710);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 599},
                        {"idle", "system_idle", 600, 101, "System Idle"},
                        {"app", "editor", 701, 9}}},
        AggregatorCase{"IdlenessAcrossMidnightIsOneEvent",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.idle.input();
                           h.runTo(1500);
                           h.idle.input();
                           h.runTo(1505);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 599}, {"idle", "system_idle", 600, 901}, {"app", "editor", 1501, 4}},
                       localTime(2026, 3, 1, 23, 50, 0)},
        AggregatorCase{"TabReportCountsForFourSeconds",
                       [](Harness& h) {
                           h.aggregator.setWsConnected(true);
                           h.browser();
                           h.runTo(1);
                           h.aggregator.setActiveSite(u"https://example.org/page"_s, u"Page"_s);
                           h.runTo(10);
                           h.aggregator.stop();
                       },
                       // the report at 1 still counts at 5 and no longer at 6; the site replaced the
                       // two-second-old browser segment
                       {{"site", "example.org", 1, 5, "Example"}, {"app", "chrome", 6, 4, "Google Chrome"}}},
        AggregatorCase{"ReportWhileSiteOpenSwitchesAtOnce",
                       [](Harness& h) {
                           h.aggregator.setWsConnected(true);
                           h.browser();
                           h.aggregator.setActiveSite(u"https://example.org/"_s, std::nullopt);
                           h.runTo(5);
                           h.aggregator.setActiveSite(u"https://www.news.net/today"_s, u"News"_s);
                           h.runTo(9);
                           h.aggregator.setActiveSite(u"https://broken.example/"_s, std::nullopt);
                           h.runTo(13);
                           h.aggregator.stop();
                       },
                       {{"site", "example.org", 1, 4, "Example"},
                        {"site", "www.news.net", 5, 4, "news.net"},
                        {"site", "broken.example", 9, 4, "broken.example"}}},
        AggregatorCase{"DisconnectReplacesYoungSiteSegment",
                       [](Harness& h) {
                           h.aggregator.setWsConnected(true);
                           h.browser();
                           h.aggregator.setActiveSite(u"https://example.org/"_s, std::nullopt);
                           h.runTo(1);
                           h.aggregator.setWsConnected(false);
                           h.runTo(10);
                           h.aggregator.stop();
                       },
                       {{"app", "chrome", 1, 9}}},
        AggregatorCase{"BrowserKnownByExecutableOnly",
                       [](Harness& h) {
                           h.aggregator.setWsConnected(true);
                           h.foreground.show(u"Brave Web Browser"_s, u"Tab"_s, u"/usr/bin/brave"_s);
                           h.aggregator.setActiveSite(u"https://example.org/"_s, std::nullopt);
                           h.runTo(4);
                           h.aggregator.stop();
                       },
                       {{"site", "example.org", 1, 3}}},
        AggregatorCase{"NameMerelyContainingBrowserWordIsNoBrowser",
                       [](Harness& h) {
                           h.aggregator.setWsConnected(true);
                           h.foreground.show(u"Edge Detector"_s, u"Photo"_s, u"/usr/bin/edgedetect"_s);
                           h.aggregator.setActiveSite(u"https://example.org/"_s, std::nullopt);
                           h.runTo(4);
                           h.aggregator.stop();
                       },
                       {{"app", "edgedetect", 1, 3, "Edge Detector"}}},
        AggregatorCase{"ShortSegmentsAreDroppedAndStopIsIdempotent",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(3);
                           h.aggregator.stop();
                           h.aggregator.stop();
                       },
                       {}},
        AggregatorCase{"UnreadableProcessIsKeyedByTitle",
                       [](Harness& h) {
                           h.foreground.show({}, u"  Secret Tool  "_s);
                           h.runTo(5);
                           h.aggregator.stop();
                       },
                       {{"app", "secret tool", 1, 4, "Secret Tool"}}},
        AggregatorCase{"NoSampleKeepsTheSegmentRunning",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(2);
                           h.foreground.clear();
                           h.runTo(8);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 7}}},
        AggregatorCase{"FailedIdleQueryKeepsTheIdleState",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.idle.input();
                           h.runTo(650);
                           h.idle.setFailing(true);
                           h.runTo(660);
                           h.idle.setFailing(false);
                           h.idle.input();
                           h.runTo(665);
                           h.idle.setFailing(true);
                           h.runTo(670);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 599}, {"idle", "system_idle", 600, 61}, {"app", "editor", 661, 9}}},
        AggregatorCase{"SuspendEndsTheSegmentAtTheLastTick",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(100);
                           h.clock.setNow(h.startMs + 3'700'000);
                           h.runTo(3710);
                           h.aggregator.stop();
                       },
                       // the fake timer catches up at once after the jump
                       {{"app", "editor", 1, 99}, {"app", "editor", 3700, 10}}},
        AggregatorCase{"ClockSetBackEndsTheSegmentAtTheLastTick",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(100);
                           h.clock.setNow(h.startMs - 60'000);
                           h.aggregator.tick();
                           h.clock.setNow(h.startMs - 50'000);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 99}, {"app", "editor", -60, 10}}},
        AggregatorCase{"IdleDetectionOffNeverIdles",
                       [](Harness& h) {
                           h.aggregator.setIdlePolicy(IdlePolicy{false, 600, {}});
                           h.app(u"editor"_s);
                           h.idle.input();
                           h.runTo(700);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 600}, {"app", "editor", 601, 99}}},
        AggregatorCase{"ThresholdFromPreferences",
                       [](Harness& h) {
                           h.aggregator.setIdlePolicy(IdlePolicy{true, 120, {}});
                           h.app(u"editor"_s);
                           h.idle.input();
                           h.runTo(130);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 119}, {"idle", "system_idle", 120, 10}}},
        AggregatorCase{"ExemptApplicationIsNeverIdle",
                       [](Harness& h) {
                           h.aggregator.setIdlePolicy(IdlePolicy{true, 120, {u" MOVIE "_s}});
                           h.app(u"player"_s, u"A Movie Night"_s);
                           h.idle.input();
                           h.runTo(130);
                           h.app(u"editor"_s);
                           h.runTo(140);
                           h.aggregator.stop();
                       },
                       {{"app", "player", 1, 130}, {"idle", "system_idle", 131, 9}}},
        // What was open when the data was cleared went with it: the segment goes on from the clear.
        AggregatorCase{"ClearCutsTheOpenSegment",
                       [](Harness& h) {
                           h.app(u"editor"_s, u"secret-doc.txt - Editor"_s);
                           h.runTo(18);
                           h.clearData();
                           h.runTo(30);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 18, 12, nullptr, 1}}},
        AggregatorCase{"ClearLeavingTooLittleOfTheSegmentDropsIt",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(28);
                           h.clearData();
                           h.runTo(30);
                           h.aggregator.stop();
                       },
                       {}},
        AggregatorCase{"SegmentClosedBeforeTheClearKeepsItsData",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(10);
                           h.app(u"terminal"_s);
                           h.runTo(20);
                           h.clearData();
                           h.runTo(25);
                           h.app(u"mail"_s);
                           h.runTo(30);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 10},
                        {"app", "terminal", 20, 6, nullptr, 1},
                        {"app", "mail", 26, 4, nullptr, 1}}},
        AggregatorCase{"ClearCutsTheOpenSegmentAtItsTenMinuteCut",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(300);
                           h.clearData();
                           h.runTo(700);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 300, 301, nullptr, 1}, {"app", "editor", 601, 99, nullptr, 1}}},
        AggregatorCase{"ClearCutsTheIdleSegment",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.idle.input();
                           h.runTo(650);
                           h.clearData();
                           h.runTo(655);
                           h.idle.input();
                           h.runTo(665);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 1, 599},
                        {"idle", "system_idle", 650, 6, nullptr, 1},
                        {"app", "editor", 656, 9, nullptr, 1}}},
        AggregatorCase{"ClearWhileAsleepLeavesNothingOfTheSegmentBefore",
                       [](Harness& h) {
                           h.app(u"editor"_s);
                           h.runTo(100);
                           h.clock.setNow(h.startMs + 3'600'000);
                           h.clearData();
                           h.clock.setNow(h.startMs + 3'700'000);
                           h.runTo(3710);
                           h.aggregator.stop();
                       },
                       {{"app", "editor", 3700, 10, nullptr, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsageAggregator, EventCarriesDeviceAndPlatform)
{
    Harness h;
    h.app(u"editor"_s, u"  notes.txt  "_s);
    h.runTo(5);
    h.aggregator.stop();

    ASSERT_EQ(h.events.size(), 1u);
    const UsageEvent& event = h.events.front();
    EXPECT_EQ(event.platform, u"linux");
    EXPECT_EQ(event.deviceId, u"linux-device");
    EXPECT_EQ(event.deviceName, u"desk"_s);
    EXPECT_EQ(event.deviceType, u"desktop"_s);
    EXPECT_EQ(event.type, u"default");
    EXPECT_EQ(event.title, u"notes.txt"_s);
    EXPECT_FALSE(event.id.has_value());
    EXPECT_FALSE(event.isSynced);
}

// A window may call itself anything: a multi-megabyte name or title is cut where it enters.
TEST(UsageAggregator, DesktopTextsAreBoundedWhereTheyEnter)
{
    const QString huge(5'000'000, u'x');
    struct Case { const char* name; QString appName, title, path; };
    const Case cases[] = {
        {"title", u"editor"_s, huge, u"/usr/bin/editor"_s},
        {"application name, keyed by it", huge, u"notes"_s, {}},
        {"unreadable process, keyed by the title", {}, huge, {}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.foreground.show(c.appName, c.title, c.path);
        h.runTo(5);
        h.aggregator.stop();
        ASSERT_EQ(h.events.size(), 1u) << c.name;
        const UsageEvent& event = h.events.front();
        EXPECT_LE(event.key.size(), text_limits::kShort) << c.name;
        EXPECT_LE(event.appName.value_or(QString()).size(), text_limits::kShort) << c.name;
        EXPECT_LE(event.title.value_or(QString()).size(), text_limits::kShort) << c.name;
        EXPECT_FALSE(event.key.isEmpty()) << c.name;
    }
}

TEST(UsageAggregator, StartTwiceKeepsOneTimer)
{
    Harness h;
    h.aggregator.start();
    EXPECT_EQ(h.clock.activeTimerCount(), 1);
    h.aggregator.stop();
    EXPECT_EQ(h.clock.activeTimerCount(), 0);
}

} // namespace
} // namespace orvane
