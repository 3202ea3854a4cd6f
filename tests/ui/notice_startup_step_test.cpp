#include "cloud/notices/notice_service.h"
#include "cloud/remote_config/sync_controls.h"
#include "core/json_file.h"
#include "entry_fixture.h"
#include "language_guard.h"
#include "store/database_worker.h"
#include "support/recording_url_opener.h"
#include "ui/context/app_context.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/notice_dialogs.h"
#include "ui/kit/overlay.h"
#include "ui/notices/notice_startup_step.h"
#include "ui/notices/remote_config_controller.h"
#include "core/spawn.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::runTask;

struct FakeSync final : SyncControls {
    int interval = 0;
    bool paused = false;
    QStringList calls;
    void overrideSyncInterval(int seconds) override { interval = seconds; }
    bool maintenancePaused() const override { return paused; }
    void setMaintenancePaused(bool value) override { paused = value; }
    void startRealtimeSync() override { calls.append(u"startRealtime"_s); }
    void stopRealtimeSync() override { calls.append(u"stopRealtime"_s); }
    void syncNow() override { calls.append(u"sync"_s); }
};


QCoro::Task<> runAndNote(NoticeStartupStep& step, bool& finished)
{
    co_await step.run();
    finished = true;
}

class NoticeStartupStepTest : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        QCoreApplication::setApplicationVersion(u"1.4.0"_s);
        runTask(client->initialize());
        server->createUser(u"ann@example.com"_s, u"secret pw"_s);
        runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"secret pw"_s));
        StoreOptions options;
        options.inMemory = true;
        store = std::make_unique<DatabaseWorker>(clock, bus, options);
        config = std::make_unique<RemoteConfigController>([this] { return client.get(); });
        notices = std::make_unique<NoticeController>([this] { return client.get(); }, *config, clock);
        step = std::make_unique<NoticeStartupStep>(NoticeStartupStep::Deps{
            *config, *notices, *store, [this] { return &sync; }, [this] { return &window; },
            [this](std::optional<UpdateInfo> update) { available = update; },
            [] { return AppUpdateDialog::Actions{}; }, opener, 5000});
        window.resize(900, 700);
        window.show();
    }
    void TearDown() override
    {
        for (Overlay* overlay : window.findChildren<Overlay*>())
            overlay->finish(); // lets waiting steps end
        QTest::qWait(10);
        step.reset();
        notices.reset();
        config.reset();
        store.reset();
        EntryTest::TearDown();
    }
    void setRemote(const QString& key, const QString& value)
    {
        server->insertRow(u"remote_config"_s, {{"id", key}, {"key", key}, {"value", value}});
    }
    void addNotice(const QString& id, const QString& type)
    {
        server->insertRow(u"notices"_s, {{"id", id}, {"locale", "en"}, {"type", type}, {"title", id}, {"body", "b"}});
    }

    test::LanguageGuard english{Language::English};
    QWidget* openDialog(const QString& name) const
    {
        QWidget* found = window.findChild<QWidget*>(name);
        return found && found->isVisible() ? found : nullptr;
    }

    QWidget window;
    test::RecordingUrlOpener opener;
    FakeSync sync;
    std::optional<UpdateInfo> available;
    ChangeBus bus{clock};
    std::unique_ptr<DatabaseWorker> store;
    std::unique_ptr<RemoteConfigController> config;
    std::unique_ptr<NoticeController> notices;
    std::unique_ptr<NoticeStartupStep> step;
};

TEST_F(NoticeStartupStepTest, AForcedUpgradeIsShownAloneAndNothingFollowsIt)
{
    setRemote(u"min_supported_version"_s, u"2.0.0"_s);
    setRemote(u"latest_version"_s, u"2.0.0"_s);
    setRemote(u"update_url_linux"_s, u"https://example.com/get"_s);
    addNotice(u"new"_s, u"whats_new"_s);
    spawn(step->run(), u"test"_s);

    ASSERT_TRUE(waitUntil([this] { return openDialog(u"forcedUpgradeDialog"_s) != nullptr; }));
    // What could follow opens at once, but for the update dialog, which waits for a read of the store.
    ASSERT_TRUE(waitUntil([this] { return store->pendingJobs() == 0; }));
    EXPECT_EQ(openDialog(u"whatsNewDialog"_s), nullptr);
    EXPECT_EQ(openDialog(u"appUpdateDialog"_s), nullptr);
    EXPECT_FALSE(available.has_value());
}

TEST_F(NoticeStartupStepTest, WhatsNewThenTheOptionalUpdateAndGotItMarksTheVersionSeen)
{
    setRemote(u"latest_version"_s, u"1.5.0"_s);
    setRemote(u"update_url_linux"_s, u"https://example.com/get"_s);
    addNotice(u"new"_s, u"whats_new"_s);
    bool finished = false;
    spawn(runAndNote(*step, finished), u"test"_s);

    ASSERT_TRUE(waitUntil([this] { return openDialog(u"whatsNewDialog"_s) != nullptr; }));
    openDialog(u"whatsNewDialog"_s)->findChild<QPushButton*>(u"whatsNewGotIt"_s)->click();
    ASSERT_TRUE(waitUntil([this] { return openDialog(u"appUpdateDialog"_s) != nullptr; }));
    ASSERT_TRUE(available.has_value());
    EXPECT_EQ(available->version, u"1.5.0"_s);
    openDialog(u"appUpdateDialog"_s)->findChild<QPushButton*>(u"skipVersionButton"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return finished; }));

    NoticeService seen(*client, clock);
    seen.loadDismissedState();
    EXPECT_EQ(seen.lastSeenWhatsNewVersion(), u"1.4.0"_s);
}

TEST_F(NoticeStartupStepTest, ASkippedVersionKeepsTheBadgeButOpensNoDialog)
{
    setRemote(u"latest_version"_s, u"1.5.0"_s);
    setRemote(u"update_url_linux"_s, u"https://example.com/get"_s);
    store->wait([](SqliteService& s) { s.settings().setString(NoticeStartupStep::kSkippedVersionKey, u"1.5.0"_s); });
    runTask(step->run());
    EXPECT_TRUE(available.has_value());
    EXPECT_EQ(openDialog(u"appUpdateDialog"_s), nullptr);
}

TEST_F(NoticeStartupStepTest, MaintenancePausesSyncAndItsEndResumesWithAFullSync)
{
    setRemote(u"maintenance_mode"_s, u"true"_s);
    setRemote(u"sync_interval_override"_s, u"600"_s);
    runTask(step->run());
    EXPECT_TRUE(sync.paused);
    EXPECT_EQ(sync.interval, 600);
    EXPECT_EQ(sync.calls, QStringList{u"stopRealtime"_s});

    server->insertRow(u"remote_config"_s, {{"id", "maintenance_mode"}, {"key", "maintenance_mode"}, {"value", "no"}});
    runTask(step->refresh());
    EXPECT_FALSE(sync.paused);
    EXPECT_EQ(sync.calls, (QStringList{u"stopRealtime"_s, u"startRealtime"_s, u"sync"_s}));
    EXPECT_TRUE(waitUntil([&] { return !notices->state().isLoading(); })); // the refresh's notices load ends
}

TEST_F(NoticeStartupStepTest, TheWaitForTheConfigurationSurvivesARefreshThatSignalsTwice)
{
    server->failNext(u"/rest/v1/remote_config"_s, 503); // the step's own fetch brings nothing: it keeps waiting
    bool finished = false;
    spawn(runAndNote(*step, finished), u"test"_s);

    runTask(config->refresh()); // the fetched values, then the refresh's end: `changed` twice in one turn

    EXPECT_TRUE(waitUntil([&] { return finished; }));
}

TEST_F(NoticeStartupStepTest, TheWaitForTheNoticesSurvivesTwoReloadsInOneTurn)
{
    addNotice(u"new"_s, u"whats_new"_s);
    bool finished = false;
    spawn(runAndNote(*step, finished), u"test"_s);
    ASSERT_TRUE(waitUntil([&] { return notices->isBusy(); })); // the step has asked for its notices

    notices->refresh();
    notices->refresh(); // the wait sees `changed` twice before it resumes

    ASSERT_TRUE(waitUntil([this] { return openDialog(u"whatsNewDialog"_s) != nullptr; }));
}

} // namespace
} // namespace orvane
