// The settings page for the screenshot tool: a store with a few applications used this month, idle presets
// chosen, do-not-disturb on and launch at login on.
#include "ui/tools/settings_page_screenshots.h"

#include "core/clock.h"
#include "core/change_bus.h"
#include "platform/launch_at_login.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "ui/context/app_context.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/overlay.h"
#include "ui/pages/settings/appearance_state.h"
#include "ui/pages/settings/cloud_sync_control.h"
#include "ui/pages/settings/exempt_apps_dialog.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/settings/sync_idle_section.h"
#include "store/database_worker.h"
#include "store/store_internals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

void settle(int ms = 0)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents();
    } while (timer.elapsed() < ms);
}

class ShownLaunch final : public LaunchAtLogin {
public:
    void enable() override {}
    void disable() override {}
    bool isEnabled() const override { return true; }
};

class ShownSync final : public settings::CloudSyncControl {
public:
    bool isSignedIn() const override { return true; }
    QCoro::Task<> enableCloudSync() override { co_return; }
    QCoro::Task<> disableCloudSync() override { co_return; }
    void updateSyncInterval(int) override {}
};

void fill(SqliteService& store, bool zh)
{
    const QDateTime start = QDate::currentDate().startOfDay().addSecs(9 * 3600);
    struct App {
        const char16_t* key;
        const char16_t* name;
        int minutes;
    };
    const App apps[] = {{u"code", u"Visual Studio Code", 412}, {u"firefox", u"Firefox", 233},
                        {u"vlc", u"VLC", 95},                 {u"wechat", zh ? u"微信" : u"WeChat", 61},
                        {u"zoom", u"Zoom", 45},               {u"calibre", u"calibre", 12}};
    QList<UsageEvent> events;
    int offset = 0;
    for (const App& app : apps) {
        UsageEvent e;
        e.id = QString::fromUtf16(app.key);
        e.deviceId = u"linux-shots"_s;
        e.category = u"app"_s;
        e.key = QString::fromUtf16(app.key);
        e.appName = QString::fromUtf16(app.name);
        e.startTime = start.addSecs(offset);
        e.durationSeconds = app.minutes * 60;
        e.endTime = e.startTime.addSecs(e.durationSeconds);
        offset += app.minutes * 60 + 60;
        events.append(e);
    }
    store.usageEvents().insertEvents(events);
    const QList<UsageType> types = store.usageTypes().getAll();
    if (!types.isEmpty())
        store.usageTypes().setAssignment(u"app"_s, u"code"_s, types.first().id);
    store.aliases().set(u"app:wechat"_s, zh ? u"聊天"_s : u"Chat"_s);
    store.settings().setStringList({u"VLC"_s, u"Zoom"_s, u"netflix"_s, u"my lectures"_s});
    store.settings().setBool(u"setting_cloud_sync_enabled"_s, true);
    NotificationPreference prefs = store.notifications().getPreferences();
    prefs.dndEnabled = true;
    store.notifications().updatePreferences(prefs);
}

} // namespace

bool renderSettingsPages(const QString& folder, const QString& tag, AppContext& toolContext,
                         const ScreenshotSaver& save)
{
    const bool zh = tag.endsWith(u"zh"_s);
    ChangeBus bus(toolContext.clock());
    DatabaseWorker worker(toolContext.clock(), bus, StoreOptions{.inMemory = true});
    SqliteService& store = StoreInternals::direct(worker); // filled while no job runs
    store.open();
    fill(store, zh);
    store.settings().setString(u"theme_mode"_s, tag.startsWith(u"dark"_s) ? u"dark"_s : u"light"_s);
    AppContext context(toolContext.clock(), worker, toolContext.usageAggregator(), toolContext.usagePersistor(),
                       u"linux-shots"_s, toolContext.appLimitEnforcer(), bus);
    ShownLaunch launch;
    ShownSync sync;
    const auto services = [&] {
        settings::SettingsServices s;
        s.launchAtLogin = &launch;
        s.cloudSync = &sync;
        return s;
    };

    bool ok = true;
    {
        settings::SettingsPage page({services(), settings::settingsSectionEntries(context)});
        page.resize(1280, 860);
        page.show();
        settle();
        ok &= save(page, u"%1/settings-wide-top-%2.png"_s.arg(folder, tag));
        for (const settings::SettingsSectionEntry& entry : page.entries()) {
            page.scrollToSection(entry.id);
            settle(400);
            ok &= save(page, u"%1/settings-wide-%2-%3.png"_s.arg(folder, entry.id, tag));
        }
    }
    {
        settings::SettingsPage page({services(), settings::settingsSectionEntries(context)});
        page.resize(820, 700);
        page.show();
        settle();
        page.scrollToSection(u"sync"_s);
        settle(400);
        ok &= save(page, u"%1/settings-medium-sync-%2.png"_s.arg(folder, tag));
        page.resize(1000, 700);
        page.scrollToSection(u"data"_s);
        settle(400);
        ok &= save(page, u"%1/settings-1000x700-data-%2.png"_s.arg(folder, tag));
    }
    {
        settings::SettingsPage page({services(), settings::settingsSectionEntries(context)});
        page.resize(420, 860);
        page.show();
        settle();
        ok &= save(page, u"%1/settings-narrow-cards-%2.png"_s.arg(folder, tag));
        for (const settings::SettingsSectionEntry& entry : page.entries()) {
            page.openSectionPage(entry.id);
            settle();
            ok &= save(page, u"%1/settings-narrow-%2-%3.png"_s.arg(folder, entry.id, tag));
            delete page.topPage();
            settle();
        }
    }
    {
        QWidget window;
        window.resize(1000, 820);
        window.show();
        settings::SyncIdleState state(worker, nullptr, nullptr);
        while (state.state().isLoading())
            settle(10);
        settings::ExemptSelection selection(QCoro::waitFor(state.loadExemptCandidates(context.clock())),
                                            state.exemptApps());
        Overlay::open(&window,
                      new settings::ExemptAppsDialog(std::move(selection),
                                                     [](QStringList) -> QCoro::Task<> { co_return; }),
                      {.maxWidth = 650});
        settle();
        ok &= save(window, u"%1/settings-exempt-dialog-%2.png"_s.arg(folder, tag));
        window.resize(480, 820);
        settle();
        ok &= save(window, u"%1/settings-exempt-dialog-narrow-%2.png"_s.arg(folder, tag));
        for (Overlay* overlay : window.findChildren<Overlay*>())
            overlay->finish();
        settle();
    }
    return ok;
}

} // namespace orvane
