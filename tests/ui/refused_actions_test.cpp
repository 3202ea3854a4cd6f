#include "settings_widgets_fixture.h"

#include "core/spawn.h"
#include "store/local_data_clearing.h"
#include "support/fake_date_time_picker.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/notification_section.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/pages/settings/sync_idle_section.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <future>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

// A user's action whose write waits behind a clear of the local data (a remote wipe, say) is refused with the data
// it was made for: the user is told the data was cleared, not that the action
// failed, and no failure is logged. A write that really fails still says so.
class RefusedActions;

struct ActionCase {
    const char* name;
    std::function<QWidget*(RefusedActions&)> open; // the screen, shown in the window
    std::function<void(QWidget*)> act;             // its write is handed to the store at once
    QString table;      // where the write goes
    QString failureLog; // what a failure of the write logs
};

class RefusedActions : public test::SettingsWidgetsFixture, public ::testing::WithParamInterface<ActionCase> {
public:
    using SettingsWidgetsFixture::clock;
    using SettingsWidgetsFixture::settle;
    using SettingsWidgetsFixture::window;
    using SettingsWidgetsFixture::worker;

    test::FakeDateTimePicker picker;
};

const SnackMessage* shownIn(QWidget* window)
{
    return SnackBar::of(window).current();
}

TEST_P(RefusedActions, AWriteRefusedByAClearSaysTheDataWasClearedNotThatItFailed)
{
    QWidget* screen = GetParam().open(*this);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto hold = [released](SqliteService&) { released.wait(); };
    spawn(worker().run(std::move(hold)), u"test_hold_worker"_s);

    spawn(clearLocalData(worker()), u"test_clear"_s); // a remote wipe, say, waits behind the held job
    GetParam().act(screen);                            // and the action's write behind the clear
    release.set_value();
    settle();

    const SnackMessage* shown = shownIn(window.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, u"The local data was cleared; nothing was saved"_s);
    EXPECT_NE(shown->kind, SnackMessage::Kind::Error);
    EXPECT_TRUE(logLines(GetParam().failureLog).isEmpty());
    EXPECT_FALSE(logLines(u"Refused work of cleared local data"_s).isEmpty()) << "the refusal itself is logged";
}

TEST_P(RefusedActions, AWriteThatFailsStillShowsItsError)
{
    QWidget* screen = GetParam().open(*this);
    for (const char* when : {"INSERT", "UPDATE"})
        execute(u"CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s.arg(
            QLatin1String(when), GetParam().table));
    GetParam().act(screen);
    settle();

    const SnackMessage* shown = shownIn(window.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind, SnackMessage::Kind::Error);
    EXPECT_TRUE(shown->text.startsWith(u"Save failed: "_s)) << shown->text.toStdString();
    EXPECT_TRUE(shown->text.contains(u"disk full"_s)) << shown->text.toStdString();
    EXPECT_EQ(logLines(GetParam().failureLog).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RefusedActions,
    ::testing::Values(
        ActionCase{"notification_switch",
                   [](RefusedActions& test) -> QWidget* {
                       auto* section = new NotificationSection(test.worker(), test.picker, test.window.get());
                       section->show();
                       test.settle();
                       return section;
                   },
                   [](QWidget* screen) {
                       auto* section = static_cast<NotificationSection*>(screen);
                       section->goalRow()->toggle()->click();
                   },
                   u"notification_preferences"_s, u"Notification preferences could not be saved"_s},
        ActionCase{"idle_threshold",
                   [](RefusedActions& test) -> QWidget* {
                       auto* section = new SyncIdleSection(test.worker(), test.clock(), nullptr, nullptr,
                                                           test.window.get());
                       section->show();
                       test.settle();
                       return section;
                   },
                   [](QWidget* screen) { static_cast<SyncIdleSection*>(screen)->thresholdSlider()->setValue(7); },
                   u"app_settings"_s, u"Sync and idle preference could not be saved"_s}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::settings
