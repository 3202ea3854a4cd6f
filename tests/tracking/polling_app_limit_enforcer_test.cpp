#include "core/spawn.h"
#include "store/sqlite_service.h"
#include "support/fake_platform.h"
#include "support/store_test.h"
#include "tracking/local_ws_server.h"
#include "tracking/polling_app_limit_enforcer.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <future>
#include <ostream>

#include <memory>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::localTime;

struct RuleOptions {
    qint64 warningMinutes = 0;
    bool autoClose = false;
    bool showDialog = true;
    qint64 startMinute = 0;
    qint64 endMinute = 1440;
    bool enabled = true;
    std::optional<QString> categoryId = std::nullopt;
};

class EnforcerTest : public test::StoreTest {
protected:
    void TearDown() override
    {
        enforcer.reset();
        extension.reset();
        server.reset();
        StoreTest::TearDown();
    }

    void startEnforcer(bool withServer = false)
    {
        if (withServer) {
            server = std::make_unique<LocalWsServer>(clock(), 0);
            server->setOnActiveTab([this](const QString&, const std::optional<QString>&) { ++reports; });
            server->start();
            extension = std::make_unique<QWebSocket>();
            QSignalSpy connected(extension.get(), &QWebSocket::connected);
            extension->open(QUrl(u"ws://127.0.0.1:%1/"_s.arg(server->port())));
            ASSERT_TRUE(connected.wait(3000));
            ASSERT_TRUE(QTest::qWaitFor([this] { return server->hasClients(); }, 30000));
        }
        enforcer = std::make_unique<PollingAppLimitEnforcer>(worker(), foreground, processes, clock(), server.get());
        QObject::connect(enforcer.get(), &AppLimitEnforcer::notice,
                         [this](const AppLimitNotice& notice) { notices.append(notice); });
        enforcer->start();
        waitForStoreJobs();
    }

    void rule(const QString& key, qint64 dailyMinutes, const RuleOptions& options = {})
    {
        AppLimitRule rule;
        rule.appKey = key;
        rule.dailyLimitMinutes = dailyMinutes;
        rule.warningMinutes = options.warningMinutes;
        rule.isAutoClose = options.autoClose;
        rule.isShowDialog = options.showDialog;
        rule.startMinute = options.startMinute;
        rule.endMinute = options.endMinute;
        rule.isEnabled = options.enabled;
        rule.categoryId = options.categoryId;
        store().limits().upsert(rule);
    }

    // A 30-minute rule on the category "games" of the given applications.
    void gamesRule(const QStringList& members)
    {
        store().usageTypes().add(u"Games"_s, u"#112233"_s);
        for (const QString& member : members)
            store().usageTypes().setAssignment(u"app"_s, member, u"games"_s);
        rule(u"category:games"_s, 30, {.categoryId = u"games"_s});
    }

    // Recorded use of today, as the persistor would have stored it.
    void used(const QString& key, int minutes, const QString& category = u"app"_s)
    {
        UsageEvent event = test::appEvent(key, clock().now().addSecs(-3 * 3600), minutes * 60);
        event.category = category;
        store().usageEvents().insertEvents({event});
    }

    void front(const QString& executable) { foreground.show(executable, u"Window"_s, u"/usr/bin/"_s + executable); }
    void browserShowing(const QString& url)
    {
        foreground.show(u"Google Chrome"_s, u"Tab"_s, u"/opt/google/chrome/chrome"_s);
        reportTab(url);
    }
    void reportTab(const QString& url)
    {
        const int before = reports;
        extension->sendTextMessage(uR"({"type":"activeTab","url":"%1"})"_s.arg(url));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports > before; }, 30000));
    }
    // Two pings of the extension's own, each answered in turn. The first answer comes behind what the link sent
    // before (its commands, its own pings, which the extension then answers); by the second, the link has read
    // those answers.
    bool roundTrip()
    {
        for (int round = 0; round < 2; ++round) {
            QSignalSpy pong(extension.get(), &QWebSocket::pong);
            extension->ping();
            if (!pong.wait(30000))
                return false;
        }
        return true;
    }

    // Steps by tick, letting the loads a tick asks for finish as they would in real time, the commands it sends
    // reach the extension and the extension answer the link's pings.
    void run(int seconds)
    {
        for (int step = 0; step < seconds; step += 2) {
            clock().advanceSeconds(std::min(2, seconds - step));
            waitForStoreJobs();
            if (server && !roundTrip()) {
                ADD_FAILURE() << "the extension lost the link";
                return;
            }
        }
    }

    QStringList noticeTypes() const
    {
        QStringList types;
        for (const AppLimitNotice& notice : notices)
            types.append(notice.type + u':' + notice.appKey);
        return types;
    }

    test::FakeForegroundSource foreground;
    test::FakeProcessController processes;
    std::unique_ptr<LocalWsServer> server;
    std::unique_ptr<QWebSocket> extension;
    std::unique_ptr<PollingAppLimitEnforcer> enforcer;
    QList<AppLimitNotice> notices;
    int reports = 0;
};

struct WindowCase {
    const char* name;
    int hour;
    int minute;
    bool reported;
};

void PrintTo(const WindowCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class EnforcerWindow : public EnforcerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EnforcerWindow, ReportsUseOutsideAllowedHoursAcrossMidnight)
{
    clock().setNow(localTime(2026, 3, 10, GetParam().hour, GetParam().minute, 0).toMSecsSinceEpoch());
    rule(u"game"_s, 0, {.startMinute = 1320, .endMinute = 360});
    front(u"game"_s);
    startEnforcer();
    run(2);

    if (GetParam().reported) {
        ASSERT_EQ(noticeTypes(), QStringList{u"time_window:game"_s});
        EXPECT_EQ(notices[0].usedMinutes, 0);
        EXPECT_EQ(notices[0].remainingMinutes, 0);
    } else {
        EXPECT_TRUE(notices.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnforcerWindow,
                         ::testing::Values(WindowCase{"LateEvening", 23, 30, false},
                                           WindowCase{"EarlyMorning", 5, 0, false},
                                           WindowCase{"LastAllowedMinute", 6, 0, false},
                                           WindowCase{"FirstMinuteAfter", 6, 1, true},
                                           WindowCase{"Noon", 12, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The data is cleared while the rules are on their way from the store: the load is refused, which is no failure.
TEST_F(EnforcerTest, ARuleLoadOvertakenByAClearIsLoggedAsARefusal)
{
    startEnforcer();
    std::promise<void> release;
    auto clearOnRelease = [released = release.get_future().share()](SqliteService& store) {
        released.wait();
        store.account().clearAllData();
    };
    spawn(worker().run(std::move(clearOnRelease)), u"clear"_s);
    enforcer->refreshRules(); // its load waits behind the clear
    release.set_value();
    settleStoreJobs();

    EXPECT_EQ(logLines(u"Refused work of cleared local data"_s).size(), 1);
    EXPECT_TRUE(logLines(u"Limit rules could not be loaded"_s).isEmpty());
}

TEST_F(EnforcerTest, OwnRuleWinsOverCategoryRuleEvenWhenDisabled)
{
    gamesRule({u"chess"_s, u"solitaire"_s});
    rule(u"chess"_s, 10, {.enabled = false});
    used(u"chess"_s, 40);

    front(u"chess"_s);
    startEnforcer();
    run(2);
    EXPECT_TRUE(notices.isEmpty());

    front(u"solitaire"_s);
    run(2);
    ASSERT_EQ(noticeTypes(), QStringList{u"limit:solitaire"_s});
}

TEST_F(EnforcerTest, CategoryMembersShareOneBudget)
{
    gamesRule({u"chess"_s, u"go"_s});
    used(u"chess"_s, 20);
    used(u"go"_s, 15);

    front(u"go"_s);
    startEnforcer();
    run(2);
    ASSERT_EQ(noticeTypes(), QStringList{u"limit:go"_s});
    EXPECT_EQ(notices[0].usedMinutes, 35);
    EXPECT_EQ(notices[0].remainingMinutes, 0);
}

TEST_F(EnforcerTest, WarnsOncePerDayUntilRulesChange)
{
    rule(u"editor"_s, 30, {.warningMinutes = 5});
    used(u"editor"_s, 25);
    front(u"editor"_s);
    startEnforcer();
    run(2);
    ASSERT_EQ(noticeTypes(), QStringList{u"warning:editor"_s});
    EXPECT_EQ(notices[0].usedMinutes, 25);
    EXPECT_EQ(notices[0].remainingMinutes, 5);

    run(60);
    EXPECT_EQ(notices.size(), 1);

    enforcer->refreshRules();
    waitForStoreJobs();
    run(2);
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(EnforcerTest, NewDayStartsFromTodaysUseAndWarnsAgain)
{
    clock().setNow(localTime(2026, 3, 10, 23, 58, 0).toMSecsSinceEpoch());
    rule(u"editor"_s, 30, {.warningMinutes = 10});
    used(u"editor"_s, 25);
    front(u"editor"_s);
    startEnforcer();
    run(2);
    ASSERT_EQ(noticeTypes(), QStringList{u"warning:editor"_s});

    run(240); // past midnight: yesterday's 25 minutes no longer count
    EXPECT_EQ(notices.size(), 1);
    run(21 * 60);
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].usedMinutes, 20);
}

TEST_F(EnforcerTest, ClosesTheApplicationAtTheGatesPace)
{
    rule(u"editor"_s, 30, {.autoClose = true});
    used(u"editor"_s, 30);
    front(u"editor"_s);
    startEnforcer();

    run(34); // ticks every 2 s: closes at 2, 12 and 22 s, then every 4 s
    EXPECT_EQ(processes.closed, QStringList(6, u"editor"_s));
    EXPECT_EQ(noticeTypes(), (QStringList{u"limit:editor"_s, u"limit:editor"_s}));
}

TEST_F(EnforcerTest, SiteRulesMatchTheHostAndItsSubdomains)
{
    rule(u"example.com"_s, 0, {.startMinute = 0, .endMinute = 1});
    startEnforcer(true);

    const QStringList urls{u"https://example.com/a"_s, u"https://www.example.com/"_s,
                           u"https://news.example.com/"_s, u"https://badexample.com/"_s};
    for (const QString& url : urls) {
        browserShowing(url);
        run(30);
    }
    EXPECT_EQ(notices.size(), 3);
    for (const AppLimitNotice& notice : notices)
        EXPECT_EQ(notice.appKey, u"example.com");
}

TEST_F(EnforcerTest, ClosesTheTabOfALimitedSiteAndRetriesAtTheGatesPace)
{
    rule(u"example.com"_s, 30, {.autoClose = true, .showDialog = false});
    used(u"www.example.com"_s, 30, u"site"_s);
    startEnforcer(true);
    QSignalSpy commands(extension.get(), &QWebSocket::textMessageReceived);

    browserShowing(u"https://www.example.com/"_s);
    run(2);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), uR"({"type":"close_tab","urlPattern":"example.com"})"_s);
    EXPECT_FALSE(server->lastTabReport().has_value());
    EXPECT_TRUE(processes.closed.isEmpty());

    // the extension keeps reporting the site in front: closing again waits 10 s after the first close
    for (int second = 2; second <= 10; second += 2) {
        reportTab(u"https://www.example.com/"_s);
        run(2);
        EXPECT_EQ(commands.size(), second < 10 ? 1 : 2) << second;
    }
}

TEST_F(EnforcerTest, StaleReportOrLookalikeBrowserNeverChargesASite)
{
    rule(u"example.com"_s, 30, {.autoClose = true});
    used(u"example.com"_s, 30, u"site"_s);
    startEnforcer(true);
    QSignalSpy commands(extension.get(), &QWebSocket::textMessageReceived);

    browserShowing(u"https://example.com/"_s);
    run(2);
    ASSERT_EQ(commands.size(), 1);

    reportTab(u"https://example.com/"_s);
    clock().setNow(clock().nowMs() + 5000);
    run(30);
    EXPECT_EQ(commands.size(), 1);

    foreground.show(u"Research"_s, u"Notes"_s, u"/usr/bin/searchbar"_s); // "arc" in the name only
    reportTab(u"https://example.com/"_s);
    run(2);
    EXPECT_EQ(commands.size(), 1);
    EXPECT_TRUE(processes.closed.isEmpty());
}

TEST_F(EnforcerTest, RecordedUseOfTheKeyInFrontIsNotCountedTwice)
{
    rule(u"editor"_s, 30, {.warningMinutes = 15});
    front(u"editor"_s);
    startEnforcer();
    run(600);
    used(u"editor"_s, 10); // the first ten minutes reach the store
    run(4 * 60);
    EXPECT_TRUE(notices.isEmpty()); // 14 minutes of use
    run(2 * 60);
    EXPECT_EQ(noticeTypes(), QStringList{u"warning:editor"_s});
}

TEST_F(EnforcerTest, SleepIsNotCountedAsUse)
{
    rule(u"editor"_s, 30, {.warningMinutes = 5});
    front(u"editor"_s);
    startEnforcer();
    run(60);
    clock().setNow(clock().nowMs() + 2 * 3600 * 1000);
    run(2);
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace
} // namespace orvane
