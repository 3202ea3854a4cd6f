// The state of the settings page's preference sections, against a real store and fakes of the sync service and
// the remote configuration.
#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "platform/x11/xdg_launch_at_login.h"
#include "store/setting_keys.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "support/standin/standin_server.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "tracking/usage_aggregator.h"
#include "ui/notices/remote_features.h"
#include "ui/notices/remote_update_source.h"
#include "ui/pages/settings/appearance_state.h"
#include "ui/pages/settings/exempt_selection.h"
#include "ui/pages/settings/notification_prefs_state.h"
#include "ui/pages/settings/sync_idle_state.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/settings_fakes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using settings::AppearanceState;
using settings::ExemptAppItem;
using settings::ExemptCandidates;
using settings::ExemptFilter;
using settings::ExemptRow;
using settings::ExemptSelection;
using settings::NotificationPrefsState;
using settings::SyncIdleState;

class SyncIdleStateTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_sync = std::make_unique<test::FakeCloudSync>(worker());
    }
    test::FakeCloudSync& syncFake() { return *m_sync; }

private:
    std::unique_ptr<test::FakeCloudSync> m_sync;
};

TEST_F(SyncIdleStateTest, FreshStoreShowsTheDefaults)
{
    SyncIdleState state(worker(), nullptr, &syncFake());
    settleStoreJobs();
    EXPECT_FALSE(state.loadFailed());
    EXPECT_FALSE(state.isCloudSyncEnabled());
    EXPECT_EQ(state.shownIntervalChoice(), 300);
    EXPECT_TRUE(state.idleDetectionEnabled());
    EXPECT_EQ(state.idleThresholdMinutes(), 10);
    EXPECT_TRUE(state.exemptApps().isEmpty());
}

TEST_F(SyncIdleStateTest, CloudSwitchShowsWhatTheServiceStored)
{
    SyncIdleState state(worker(), nullptr, &syncFake());
    settleStoreJobs();

    syncFake().failEnable = true;
    EXPECT_THROW(test::runTask(state.setCloudSyncEnabled(true)), std::runtime_error);
    EXPECT_FALSE(state.isCloudSyncEnabled()) << "a failed enable leaves the switch off";
    EXPECT_FALSE(state.isToggling());

    syncFake().failEnable = false;
    test::runTask(state.setCloudSyncEnabled(true));
    EXPECT_TRUE(state.isCloudSyncEnabled());
    test::runTask(state.setCloudSyncEnabled(false));
    EXPECT_FALSE(state.isCloudSyncEnabled());
}

TEST_F(SyncIdleStateTest, TheChoiceShowsWhileTheFirstSyncRunsAndALaterChoiceRunsAfterIt)
{
    SyncIdleState state(worker(), nullptr, &syncFake());
    settleStoreJobs();
    syncFake().held = true;
    QCoro::Task<> enabling = state.setCloudSyncEnabled(true);
    state.invalidate(); // a change on the bus while the first sync runs reads the setting still off
    settleStoreJobs();
    EXPECT_TRUE(state.isCloudSyncEnabled()) << "the choice shows before the sync ends";
    EXPECT_TRUE(state.isToggling());

    test::runTask(state.setCloudSyncEnabled(false)); // kept for the running call
    EXPECT_FALSE(state.isCloudSyncEnabled());
    EXPECT_EQ(syncFake().calls, 1);

    syncFake().release();
    test::runTask(std::move(enabling));
    EXPECT_EQ(syncFake().calls, 2) << "the later choice runs after the first";
    EXPECT_FALSE(state.isToggling());
    EXPECT_FALSE(state.isCloudSyncEnabled());
    EXPECT_FALSE(store().settings().getBool(setting_keys::kCloudSyncEnabled, true));
}

TEST_F(SyncIdleStateTest, SignedOutOrWithoutServiceTheSwitchIsInert)
{
    syncFake().signedIn = false;
    SyncIdleState signedOut(worker(), nullptr, &syncFake());
    settleStoreJobs();
    EXPECT_FALSE(signedOut.canToggleCloudSync());
    test::runTask(signedOut.setCloudSyncEnabled(true));
    EXPECT_EQ(syncFake().calls, 0);
    EXPECT_FALSE(signedOut.isCloudSyncEnabled());

    SyncIdleState noService(worker(), nullptr, nullptr);
    settleStoreJobs();
    EXPECT_FALSE(noService.canToggleCloudSync());
    test::runTask(noService.setCloudSyncEnabled(true));
    EXPECT_FALSE(store().settings().getBool(setting_keys::kCloudSyncEnabled, false));
}

TEST_F(SyncIdleStateTest, ASignOutThatClearedTheStoreTurnsTheSwitchOff)
{
    SyncIdleState state(worker(), nullptr, &syncFake());
    test::runTask(state.setCloudSyncEnabled(true));
    ASSERT_TRUE(state.isCloudSyncEnabled());

    store().account().clearAllData(); // what logging out does before signing out
    syncFake().setSignedIn(false);
    settleStoreJobs();
    EXPECT_FALSE(state.isCloudSyncEnabled());
}

TEST_F(SyncIdleStateTest, IntervalOutsideTheChoicesStaysStoredUntilOneIsPicked)
{
    store().settings().setInt(setting_keys::kSyncInterval, 45);
    SyncIdleState state(worker(), nullptr, &syncFake());
    settleStoreJobs();
    EXPECT_EQ(state.shownIntervalChoice(), 300);
    EXPECT_EQ(store().settings().getInt(setting_keys::kSyncInterval, 0), 45);

    test::runTask(state.setSyncInterval(900));
    EXPECT_EQ(store().settings().getInt(setting_keys::kSyncInterval, 0), 900);
    EXPECT_EQ(syncFake().intervals, QList<int>{900});
    EXPECT_EQ(state.shownIntervalChoice(), 900);
}

TEST_F(SyncIdleStateTest, IdleChangesReachTheRunningAggregator)
{
    test::TestAppContext app(clock(), worker(), dataPath());
    UsageAggregator& aggregator = app.context().usageAggregator();
    QList<UsageEvent> events;
    QObject::connect(&aggregator, &UsageAggregator::usageEvent, [&](const UsageEvent& e) { events.append(e); });
    SyncIdleState state(worker(), &aggregator, &syncFake());
    settleStoreJobs();

    const auto run = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock().advanceSeconds(1);
            aggregator.tick();
        }
    };
    app.foreground.show(u"editor"_s, u"notes.txt"_s, u"/usr/bin/editor"_s);
    app.idle.set(0);
    run(10);
    app.idle.set(150); // two and a half minutes without input
    run(2);
    EXPECT_TRUE(events.isEmpty()) << "below the default ten minutes the editor is still in use";

    test::runTask(state.setIdleThresholdMinutes(2));
    run(1);
    ASSERT_EQ(events.size(), 1) << "the running aggregator applies the new threshold at its next tick";
    EXPECT_EQ(events[0].category, u"app"_s);

    // An exempt application in front is never idle: the idle segment ends at the next tick.
    run(5);
    test::runTask(state.setExemptApps(BoundStore(worker(), u"test"_s), {u"editor"_s}));
    run(1);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].category, u"idle"_s);
}

TEST_F(SyncIdleStateTest, ThresholdIsKeptInItsRange)
{
    SyncIdleState state(worker(), nullptr, nullptr);
    test::runTask(state.setIdleThresholdMinutes(0));
    EXPECT_EQ(store().settings().getInt(setting_keys::kIdleThresholdMinutes, -1), 1);
    test::runTask(state.setIdleThresholdMinutes(45));
    EXPECT_EQ(store().settings().getInt(setting_keys::kIdleThresholdMinutes, -1), 30);
}

TEST_F(SyncIdleStateTest, ExemptListRoundTripWithPresetsAndCustomKeywords)
{
    SyncIdleState state(worker(), nullptr, nullptr);
    test::runTask(state.useSystemPresets());
    EXPECT_EQ(state.exemptApps(), SyncIdleState::presetKeywords());
    EXPECT_EQ(state.exemptApps().size(), 35);

    ExemptSelection selection({}, state.exemptApps());
    selection.setSelected(u"VLC"_s, false);
    EXPECT_EQ(selection.addKeyword(u"  Netflix Party  "_s), ExemptSelection::AddResult::Added);
    EXPECT_EQ(selection.addKeyword(u"movies, music"_s), ExemptSelection::AddResult::HasComma);
    test::runTask(state.setExemptApps(BoundStore(worker(), u"test"_s), selection.selected()));

    SyncIdleState reread(worker(), nullptr, nullptr);
    settleStoreJobs();
    EXPECT_EQ(reread.exemptApps().size(), 35);
    EXPECT_FALSE(reread.exemptApps().contains(u"VLC"_s));
    EXPECT_EQ(reread.exemptApps().last(), u"Netflix Party"_s);
}

TEST_F(SyncIdleStateTest, CandidatesAreThisMonthsApplicationsWithNamesAliasesAndTypes)
{
    const auto event = [](const QString& key, const QString& name, QDateTime start, int seconds) {
        UsageEvent e;
        e.id = key + QString::number(start.toMSecsSinceEpoch());
        e.deviceId = u"linux-test"_s;
        e.category = u"app"_s;
        e.key = key;
        e.appName = name;
        e.startTime = start;
        e.endTime = start.addSecs(seconds);
        e.durationSeconds = seconds;
        return e;
    };
    const QDateTime monthStart = QDate(2026, 3, 1).startOfDay();
    store().usageEvents().insertEvents({event(u"code"_s, u"Code"_s, monthStart.addSecs(3600), 7200),
                               event(u"vlc"_s, {}, monthStart.addSecs(7200), 600),
                               event(u"old"_s, u"Old"_s, monthStart.addSecs(-3600), 600)});
    store().usageTypes().setAssignment(u"app"_s, u"code"_s, u"work"_s);
    store().aliases().set(u"app:code"_s, u"My Editor"_s);

    SyncIdleState state(worker(), nullptr, nullptr);
    const ExemptCandidates candidates = test::runTask(state.loadExemptCandidates(clock()));
    ASSERT_EQ(candidates.apps.size(), 2) << "an application used only last month is not listed";
    EXPECT_EQ(candidates.apps[0].displayName, u"Code"_s);
    EXPECT_EQ(candidates.apps[0].alias, u"My Editor"_s);
    EXPECT_EQ(candidates.apps[0].typeId, u"work"_s);
    EXPECT_EQ(candidates.apps[0].seconds, 7200);
    EXPECT_EQ(candidates.apps[1].displayName, u"vlc"_s) << "without a name the key is shown";
    EXPECT_TRUE(candidates.typeLabels.contains(u"work"_s));
}

// The exemption dialog's list and selection.
ExemptCandidates sampleApps()
{
    ExemptCandidates c;
    c.apps = {ExemptAppItem{u"code"_s, u"Code"_s, u"编辑器"_s, 7200, u"work"_s},
              ExemptAppItem{u"vlc"_s, u"VLC"_s, std::nullopt, 600, u"default"_s},
              ExemptAppItem{u"kindle"_s, u"Kindle Reader"_s, std::nullopt, 3000, u"default"_s}};
    c.typeLabels = {{u"work"_s, u"Work"_s}};
    return c;
}

int countKind(const QList<ExemptRow>& rows, ExemptRow::Kind kind)
{
    return static_cast<int>(std::ranges::count(rows, kind, &ExemptRow::kind));
}

TEST(ExemptSelectionTest, EmptyMonthListsTheThirtyFivePresetsUnticked)
{
    ExemptSelection selection({}, {});
    const QList<ExemptRow> rows = selection.rows();
    ASSERT_EQ(rows.size(), 36);
    EXPECT_EQ(rows[0].kind, ExemptRow::Kind::PresetHeader);
    EXPECT_EQ(rows[1].text, u"VLC"_s);
    EXPECT_TRUE(selection.selected().isEmpty());
}

struct ExemptFilterCase {
    const char* name;
    ExemptFilter filter;
    QString search;
    QStringList expected; // texts of the rows, "#" for the preset header
};

class ExemptFilters : public ::testing::TestWithParam<ExemptFilterCase> {};

TEST_P(ExemptFilters, ListsTheRowsOfTheFilterAndSearch)
{
    // "VLC" is an application here, so its preset keyword is shown as that row; "zoom" is ticked, "mine" is custom.
    ExemptSelection selection(sampleApps(), {u"VLC"_s, u"Zoom"_s, u"mine"_s});
    selection.filter = GetParam().filter;
    selection.search = GetParam().search;
    QStringList texts;
    for (const ExemptRow& row : selection.rows())
        texts.append(row.kind == ExemptRow::Kind::PresetHeader ? u"#"_s : row.text);
    if (GetParam().filter == ExemptFilter::All && GetParam().search.isEmpty()) {
        EXPECT_EQ(texts.size(), 3 + 1 + 1 + 34) << texts.join(u'|').toStdString();
        return;
    }
    EXPECT_EQ(texts, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExemptFilters,
    ::testing::Values(
        ExemptFilterCase{"all_by_duration", ExemptFilter::All, {}, {}},
        ExemptFilterCase{"selected", ExemptFilter::Selected, {}, {u"VLC"_s, u"mine"_s, u"#"_s, u"Zoom"_s}},
        ExemptFilterCase{"categorized_drops_presets_keeps_custom", ExemptFilter::Categorized, {}, {u"Code"_s, u"mine"_s}},
        ExemptFilterCase{"search_kindle_lower_case", ExemptFilter::All, u"kindle"_s,
                   {u"Kindle Reader"_s, u"mine"_s, u"#"_s, u"Kindle"_s}},
        ExemptFilterCase{"search_by_pinyin_of_alias", ExemptFilter::All, u"bianji"_s, {u"Code"_s, u"mine"_s}},
        ExemptFilterCase{"search_by_alias", ExemptFilter::All, u"编辑"_s, {u"Code"_s, u"mine"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExemptSelectionTest, KeywordsAreTrimmedCaseKeptAndCommasRefused)
{
    ExemptSelection selection({}, {});
    EXPECT_EQ(selection.addKeyword(u"   "_s), ExemptSelection::AddResult::Empty);
    EXPECT_EQ(selection.addKeyword(u"a,b"_s), ExemptSelection::AddResult::HasComma);
    EXPECT_TRUE(selection.selected().isEmpty());

    selection.addKeyword(u"vlc"_s);  // differs from the preset "VLC" in case: a custom row
    selection.addKeyword(u"VLC"_s);  // ticks the preset row
    const QList<ExemptRow> rows = selection.rows();
    EXPECT_EQ(rows[0].kind, ExemptRow::Kind::Custom);
    EXPECT_EQ(rows[0].text, u"vlc"_s);
    EXPECT_EQ(countKind(rows, ExemptRow::Kind::Custom), 1);
    EXPECT_TRUE(selection.isSelected(u"VLC"_s));

    selection.setSelected(u"vlc"_s, false);
    EXPECT_EQ(countKind(selection.rows(), ExemptRow::Kind::Custom), 0) << "an unticked custom row goes";
}

TEST(ExemptSelectionTest, AddAllPresetsKeepsEarlierChoicesFirst)
{
    ExemptSelection selection(sampleApps(), {u"Code"_s, u"Slack"_s, u"mine"_s});
    selection.addAllPresets();
    const QStringList& chosen = selection.selected();
    ASSERT_EQ(chosen.size(), 3 + 34);
    EXPECT_EQ(chosen.mid(0, 3), (QStringList{u"Code"_s, u"Slack"_s, u"mine"_s}));
    EXPECT_EQ(chosen[3], u"VLC"_s);
    EXPECT_EQ(chosen.count(u"Slack"_s), 1);
}

TEST(ExemptSelectionTest, SortByNameUsesTheAliasAndDurationTextRoundsDown)
{
    ExemptSelection selection(sampleApps(), {});
    selection.sort = settings::ExemptSort::Name;
    QStringList apps;
    for (const ExemptRow& row : selection.rows())
        if (row.kind == ExemptRow::Kind::App)
            apps.append(row.text);
    EXPECT_EQ(apps, (QStringList{u"Kindle Reader"_s, u"VLC"_s, u"Code"_s})) << "Code sorts by its alias 编辑器";
    EXPECT_EQ(settings::exemptDuration(59), u"0m"_s);
    EXPECT_EQ(settings::exemptDuration(7500), u"2h 5m"_s);
}

// Notification preferences.
class NotificationPrefsStateTest : public test::StoreTest {};

TEST_F(NotificationPrefsStateTest, ChangesKeepTheUnshownFieldsAndDoNotDisturbSpansMidnight)
{
    NotificationPreference stored = store().notifications().getPreferences();
    stored.focusReminderEnabled = true;
    stored.focusReminderMinutes = 45;
    stored.emailDigestFrequency = u"daily"_s;
    store().notifications().updatePreferences(stored);

    NotificationPrefsState state(worker());
    settleStoreJobs();
    ASSERT_FALSE(state.isLoading());
    EXPECT_TRUE(state.record()->dailySummaryEnabled);
    EXPECT_EQ(state.record()->dailySummaryTime, u"21:00"_s);
    EXPECT_FALSE(state.record()->dndEnabled);

    NotificationPreference next = *state.record();
    next.dndEnabled = true;
    next.dndStartTime = NotificationPrefsState::formatTime(QTime(23, 0));
    next.dndEndTime = NotificationPrefsState::formatTime(QTime(7, 5));
    test::runTask(state.save(next));

    const NotificationPreference reread = store().notifications().getPreferences();
    EXPECT_EQ(reread.dndEndTime, u"07:05"_s);
    EXPECT_TRUE(reread.focusReminderEnabled);
    EXPECT_EQ(reread.focusReminderMinutes, 45);
    EXPECT_EQ(reread.emailDigestFrequency, u"daily"_s);
    EXPECT_TRUE(reread.isInDndPeriod(QDateTime(QDate(2026, 3, 10), QTime(1, 30))));
    EXPECT_TRUE(reread.isInDndPeriod(QDateTime(QDate(2026, 3, 10), QTime(23, 30))));
    EXPECT_FALSE(reread.isInDndPeriod(QDateTime(QDate(2026, 3, 10), QTime(12, 0))));
}

TEST_F(NotificationPrefsStateTest, AChangeMadeElsewhereShowsAndASaveReadsBackOnce)
{
    NotificationPrefsState state(worker());
    settleStoreJobs();
    int loads = 0;
    QObject::connect(&state, &ProviderBase::changed, [&] { loads += state.state().isLoading(); });

    NotificationPreference elsewhere = store().notifications().getPreferences();
    elsewhere.dndEnabled = true;
    auto write = [elsewhere](SqliteService& s) { s.notifications().updatePreferences(elsewhere); };
    test::runTask(worker().run(std::move(write))); // a sync, say
    deliverChanges();
    EXPECT_TRUE(state.record()->dndEnabled);

    loads = 0;
    NotificationPreference next = *state.record();
    next.dailySummaryEnabled = false;
    test::runTask(state.save(next));
    EXPECT_FALSE(state.record()->dailySummaryEnabled) << "shown at once";
    deliverChanges();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(state.record()->dailySummaryEnabled);
}

TEST(NotificationTimeTest, PickerStartsFromTheStoredText)
{
    const std::pair<const char16_t*, QTime> cases[] = {
        {u"21:00", QTime(21, 0)}, {u"9", QTime(9, 0)}, {u"7:5", QTime(7, 5)},
        {u"xx:30", QTime(0, 30)}, {u"", QTime(0, 0)}, {u"25:99", QTime(0, 0)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NotificationPrefsState::parseTime(QString::fromUtf16(text)), expected) << QString::fromUtf16(text).toStdString();
}

// Appearance.
class AppearanceStateTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_theme = std::make_unique<ThemeModeNotifier>(worker());
        m_locale = std::make_unique<LocaleNotifier>(worker());
    }
    ThemeModeNotifier& theme() { return *m_theme; }
    LocaleNotifier& locale() { return *m_locale; }
    test::FakeUpdateSource updates;

private:
    std::unique_ptr<ThemeModeNotifier> m_theme;
    std::unique_ptr<LocaleNotifier> m_locale;
};

TEST_F(AppearanceStateTest, UpdateCheckOutcomes)
{
    struct Case {
        const char* name;
        std::optional<settings::UpdateSource::Offer> offer;
        QString installed;
        AppearanceState::CheckOutcome expected;
    };
    using O = AppearanceState::CheckOutcome;
    const Case cases[] = {
        {"no configuration loaded", std::nullopt, u"1.0.0"_s, O::Unavailable},
        {"installed version unknown", settings::UpdateSource::Offer{u"2.0.0"_s, u"https://x/u"_s}, {}, O::Unavailable},
        {"newer version offered", settings::UpdateSource::Offer{u"1.10.0"_s, u"https://x/u"_s}, u"1.9.9"_s,
         O::UpdateOffered},
        {"same version", settings::UpdateSource::Offer{u"1.2"_s, u"https://x/u"_s}, u"1.2.0"_s, O::UpToDate},
        {"newer but no address", settings::UpdateSource::Offer{u"3.0.0"_s, {}}, u"1.0.0"_s, O::UpToDate},
    };
    for (const Case& c : cases) {
        updates.loaded = c.offer;
        updates.opened.clear();
        AppearanceState state(theme(), locale(), nullptr, &updates, c.installed);
        EXPECT_EQ(test::runTask(state.checkForUpdates()), c.expected) << c.name;
        EXPECT_FALSE(state.isChecking()) << c.name;
        EXPECT_EQ(updates.opened.size(), c.expected == O::UpdateOffered ? 1 : 0) << c.name;
    }
    updates.loaded = settings::UpdateSource::Offer{u"1.10.0"_s, u"https://x/u"_s};
    AppearanceState state(theme(), locale(), nullptr, &updates, u"1.9.9"_s);
    test::runTask(state.checkForUpdates());
    ASSERT_EQ(updates.opened.size(), 1);
    EXPECT_EQ(updates.opened[0].version, u"1.10.0"_s);
    EXPECT_EQ(updates.opened[0].url, u"https://x/u"_s);
}

// The check over the backend's configuration: a table without rows is an answer, in which the default latest
// version is not newer; only a check that got no answer, with nothing cached, cannot say.
TEST_F(AppearanceStateTest, UpdateCheckTellsAnEmptyConfigurationFromNoAnswer)
{
    using O = AppearanceState::CheckOutcome;
    test::StandinServer server;
    test::FakeSecretStore secrets;
    BackendClient client(BackendConfig::make(server.url(), server.publishableKey()), secrets, clock(),
                         worker().dataGeneration());
    test::runTask(client.initialize());
    test::TestAppContext app(clock(), worker(), dataPath());
    app.context().setBackendClient(&client);
    const auto check = [&] {
        RemoteFeatures remote(app.context(), {}, {});
        app.context().setRemoteUpdates(&remote);
        RemoteUpdateSource source(app.context());
        AppearanceState state(theme(), locale(), nullptr, &source, u"1.4.0"_s);
        const O outcome = test::runTask(state.checkForUpdates());
        app.context().setRemoteUpdates(nullptr);
        return outcome;
    };

    server.failNext(u"/rest/v1/remote_config"_s, 503);
    EXPECT_EQ(check(), O::Unavailable);
    EXPECT_EQ(check(), O::UpToDate);
    server.failNext(u"/rest/v1/remote_config"_s, 503);
    EXPECT_EQ(check(), O::UpToDate) << "the empty answer is cached";
}

TEST_F(AppearanceStateTest, LaunchAtLoginWritesAndRemovesTheAutostartEntry)
{
    XdgLaunchAtLogin launch(u"/opt/orvane/orvane"_s);
    AppearanceState state(theme(), locale(), &launch, nullptr, u"1.0.0"_s);
    state.loadLaunchAtLogin();
    EXPECT_FALSE(state.launchAtLogin());

    state.setLaunchAtLogin(true);
    EXPECT_TRUE(state.launchAtLogin());
    EXPECT_TRUE(QFile::exists(XdgLaunchAtLogin::filePath()));

    AppearanceState reopened(theme(), locale(), &launch, nullptr, u"1.0.0"_s);
    reopened.loadLaunchAtLogin();
    EXPECT_TRUE(reopened.launchAtLogin());
    reopened.setLaunchAtLogin(false);
    EXPECT_FALSE(QFile::exists(XdgLaunchAtLogin::filePath()));
}

TEST_F(AppearanceStateTest, FailingLaunchAtLoginKeepsThePreviousPosition)
{
    test::FakeLaunchAtLogin launch;
    launch.failing = true;
    AppearanceState state(theme(), locale(), &launch, nullptr, u"1.0.0"_s);
    state.setLaunchAtLogin(true);
    EXPECT_FALSE(state.launchAtLogin());
}

TEST_F(AppearanceStateTest, ThemeAndLanguageGoThroughTheShellNotifiers)
{
    AppearanceState state(theme(), locale(), nullptr, nullptr, u"1.0.0"_s);
    EXPECT_EQ(state.languageChoice(), u"system"_s);
    state.setLanguageChoice(u"en"_s);
    settleStoreJobs();
    EXPECT_EQ(store().settings().getString(LocaleNotifier::kSettingKey), u"en"_s);
    state.setLanguageChoice(u"system"_s);
    settleStoreJobs();
    EXPECT_EQ(store().settings().getString(LocaleNotifier::kSettingKey), QString());
    EXPECT_FALSE(locale().locale().has_value() && !locale().locale()->isEmpty());

    state.setThemeMode(ThemeMode::Light);
    EXPECT_EQ(theme().mode(), ThemeMode::Light);
    settleStoreJobs();
    EXPECT_EQ(store().settings().getString(ThemeModeNotifier::kSettingKey), u"light"_s);
}

TEST_F(SyncIdleStateTest, AChangeMadeElsewhereShowsAndAWriteHereReadsBackOnce)
{
    SyncIdleState state(worker(), nullptr, nullptr);
    settleStoreJobs();
    int loads = 0;
    QObject::connect(&state, &ProviderBase::changed, [&] { loads += state.state().isLoading(); });

    auto write = [](SqliteService& s) { s.settings().setInt(setting_keys::kIdleThresholdMinutes, 25); }; // a sync, say
    test::runTask(worker().run(std::move(write)));
    deliverChanges();
    EXPECT_EQ(state.idleThresholdMinutes(), 25);

    loads = 0;
    test::runTask(state.setIdleDetectionEnabled(false));
    EXPECT_FALSE(state.idleDetectionEnabled()) << "shown at once";
    deliverChanges();
    EXPECT_FALSE(state.idleDetectionEnabled());
    EXPECT_EQ(loads, 1);
}

TEST_F(AppearanceStateTest, ThemeAndLanguageStoredElsewhereShow)
{
    AppearanceState state(theme(), locale(), nullptr, nullptr, u"1.0.0"_s);
    settleStoreJobs();
    ASSERT_EQ(state.themeMode(), ThemeMode::Dark);
    QSignalSpy changes(&state, &AppearanceState::changed);

    auto write = [](SqliteService& s) { // a sync from another device, say
        s.settings().setString(ThemeModeNotifier::kSettingKey, u"light"_s);
        s.settings().setString(LocaleNotifier::kSettingKey, u"zh"_s);
    };
    test::runTask(worker().run(std::move(write)));
    deliverChanges();
    EXPECT_EQ(state.themeMode(), ThemeMode::Light);
    EXPECT_EQ(state.languageChoice(), u"zh"_s);
    EXPECT_GE(changes.count(), 2);

    // A choice made here stays: the read its own write starts gives the same value back.
    state.setThemeMode(ThemeMode::System);
    deliverChanges();
    EXPECT_EQ(state.themeMode(), ThemeMode::System);
    EXPECT_EQ(store().settings().getString(ThemeModeNotifier::kSettingKey), u"system"_s);
}
} // namespace
} // namespace orvane
