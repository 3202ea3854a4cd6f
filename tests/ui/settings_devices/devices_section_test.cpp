#include "ui/settings_account/account_fixture.h"

#include "cloud/devices/device_service.h"
#include "cloud/sync/sync_service.h"
#include "ui/pages/settings/devices/device_format.h"
#include "ui/pages/settings/devices/devices_section.h"
#include "ui/pages/settings/devices/login_history_model.h"
#include "ui/pages/settings/devices/login_history_page.h"
#include "ui/pages/settings/prompt_form.h"

#include <QAccessible>
#include <QAbstractItemModelTester>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane::test {
namespace {

TEST(DeviceFormat, LastActiveTextsAndPlatformNames)
{
    LanguageGuard english{Language::English};
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
    const struct {
        qint64 secondsAgo;
        const char* expected;
    } cases[] = {{4 * 60 + 59, "Just now"}, {5 * 60, "5m ago"},        {59 * 60 + 59, "59m ago"},
                 {3600 + 60, "1h ago"},     {29 * 86400 + 29 * 60, "29d ago"}, {-600, "Just now"}};
    for (const auto& c : cases)
        EXPECT_EQ(device_format::lastActive(now.addSecs(-c.secondsAgo), now), QString::fromLatin1(c.expected))
            << c.secondsAgo;
    EXPECT_EQ(device_format::lastActive(QDateTime(QDate(2026, 2, 8), QTime(12, 0)), now), u"2/8/2026"_s);
    EXPECT_EQ(device_format::lastActive(std::nullopt, now), u"Never"_s);
    EXPECT_EQ(device_format::platformName(u"linux"_s), u"Linux"_s);
    EXPECT_EQ(device_format::platformName(u"macos"_s), u"macOS"_s);
    EXPECT_EQ(device_format::platformName(u"beos"_s), u"Unknown"_s);
    EXPECT_NE(device_format::platformIcon(u"linux"_s), device_format::platformIcon(u"beos"_s));
    EXPECT_EQ(device_format::loginTime(0), u"-"_s);
    EXPECT_EQ(device_format::loginTime(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 42)).toMSecsSinceEpoch()),
              u"2025-03-07 09:05"_s);
}

// This device ("linux-test") and a laptop registered for the signed-in user.
class DevicesSectionTest : public AccountViewTest {
protected:
    void SetUp() override
    {
        AccountViewTest::SetUp();
        userId = signIn();
        DeviceService registry(*client, clock());
        runTask(registry.registerDevice(u"linux-laptop"_s, u"laptop"_s));
        clock().advance(1000);
        runTask(registry.registerDevice(StoreTest::kDeviceId, u"desk"_s));
    }
    void TearDown() override
    {
        AccountViewTest::TearDown();
        sync.reset();
    }

    DevicesSection* openSection()
    {
        auto* devices = new DevicesSection(DevicesContext::from(app->context()), [this](QWidget* page) { pages.append(page); });
        section = devices;
        (new QVBoxLayout(&window))->addWidget(section);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !devices->isLoading(); }, 30000));
        return devices;
    }
    DeviceOverview laptop(DevicesSection* devices)
    {
        for (const DeviceOverview& device : devices->devices().value_or(QList<DeviceOverview>{})) {
            if (device.deviceId == u"linux-laptop"_s)
                return device;
        }
        ADD_FAILURE() << "no laptop";
        return {};
    }
    PromptForm* prompt() { return overlayContent<PromptForm>(); }
    QList<QJsonObject> actions() { return rowsOf(u"device_security_actions"_s, userId); }

    QString userId;
    QList<QWidget*> pages;
    std::unique_ptr<SyncService> sync;
};

TEST_F(DevicesSectionTest, ListsTheRegistryWithThisDeviceMarkedAndOnlyTheAliasForIt)
{
    DevicesSection* devices = openSection();
    ASSERT_EQ(devices->devices()->size(), 2);
    EXPECT_EQ(devices->devices()->first().deviceId, StoreTest::kDeviceId); // latest active first
    EXPECT_EQ(devices->menuEntries(devices->devices()->first()), QStringList{DevicesSection::kAlias});
    EXPECT_EQ(devices->menuEntries(laptop(devices)),
              (QStringList{DevicesSection::kAlias, DevicesSection::kMerge, DevicesSection::kLogout, DevicesSection::kWipe}));
    EXPECT_EQ(section->findChildren<QWidget*>(u"currentBadge"_s).size(), 1);
    EXPECT_TRUE(section->findChild<QLabel*>(u"deviceLine"_s)->text().startsWith(u"Linux · Last active: "_s));

    child(u"loginHistory"_s, section)->click();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NE(pages.first()->findChild<LoginHistoryView*>(), nullptr);
    qDeleteAll(pages);
}

TEST_F(DevicesSectionTest, AReloadKeepsTheTilesOfDevicesThatDidNotChange)
{
    DevicesSection* devices = openSection();
    QList<QPointer<QWidget>> tiles;
    for (QWidget* tile : section->findChildren<QWidget*>(u"deviceTile"_s))
        tiles.append(tile);
    ASSERT_EQ(tiles.size(), 2);
    runTask(devices->loadDevices());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& tile : tiles)
        EXPECT_TRUE(tile) << "a reload with the same devices builds no tile again";
}

TEST_F(DevicesSectionTest, EveryRowMenuEntryIsAnAccessibleActionThatOpensItsQuestion)
{
    LanguageGuard english{Language::English};
    DevicesSection* devices = openSection();
    const QList<QWidget*> tiles = section->findChildren<QWidget*>(u"deviceTile"_s);
    ASSERT_EQ(tiles.size(), 2);
    const QHash<QString, QString> labels{{DevicesSection::kAlias, u"Edit Alias"_s},
                                         {DevicesSection::kMerge, u"Merge into this device"_s},
                                         {DevicesSection::kLogout, u"Remote Logout"_s},
                                         {DevicesSection::kWipe, u"Remote Wipe"_s}};
    for (QWidget* tile : tiles) {
        const QString id = tile->property("deviceId").toString();
        const auto device = std::ranges::find(*devices->devices(), id, &DeviceOverview::deviceId);
        ASSERT_NE(device, devices->devices()->end());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(child(u"deviceMenu"_s, tile));
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->actionInterface(), nullptr) << id.toStdString();
        EXPECT_EQ(node->text(QAccessible::Name), u"Device actions "_s + device->displayName());

        QStringList expected{QAccessibleActionInterface::showMenuAction()};
        for (const QString& entry : devices->menuEntries(*device))
            expected << labels.value(entry);
        const QStringList actions = node->actionInterface()->actionNames();
        EXPECT_EQ(actions, expected) << id.toStdString();
        for (const QString& action : actions.mid(1)) {
            node->actionInterface()->doAction(action);
            EXPECT_NE(prompt(), nullptr) << action.toStdString();
            closeOverlays();
        }
    }
}

TEST_F(DevicesSectionTest, SignedOutShowsNoDevicesAndNoHistoryEntry)
{
    runTask(client->auth().signOut());
    openSection();
    const QLabel* none = section->findChild<QLabel*>(u"noDevices"_s);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isHidden());
    const QAbstractButton* history = section->findChild<QAbstractButton*>(u"loginHistory"_s);
    EXPECT_TRUE(!history || history->isHidden());
}

TEST_F(DevicesSectionTest, AliasIsSavedTrimmedRemotelyAndLocallyAndABlankOneRemovesBoth)
{
    DevicesSection* devices = openSection();
    auto saving = devices->editAlias(laptop(devices));
    PromptForm* form = prompt();
    ASSERT_NE(form, nullptr);
    form->field()->setText(u"  Office  "_s);
    form->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return laptop(devices).displayName() == u"Office"_s; }, 30000));
    EXPECT_EQ(store().aliases().getByKey(u"device:linux-laptop"_s), u"Office"_s);

    auto clearing = devices->editAlias(laptop(devices));
    form = prompt();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->field()->text(), u"Office"_s);
    form->field()->setText(u"   "_s);
    form->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return laptop(devices).displayName() == u"laptop"_s; }, 30000));
    EXPECT_FALSE(store().aliases().getByKey(u"device:linux-laptop"_s).has_value());
}

TEST_F(DevicesSectionTest, RemoteLogoutAndTheTwoStepWipeRecordActionsForTheOtherDevice)
{
    DevicesSection* devices = openSection();
    auto loggingOut = devices->remoteLogout(laptop(devices));
    ASSERT_NE(prompt(), nullptr);
    prompt()->confirm();
    EXPECT_EQ(takeMessage(), u"Device logged out"_s);

    auto wiping = devices->remoteWipe(laptop(devices));
    ASSERT_NE(prompt(), nullptr);
    prompt()->confirm(); // "Continue"
    ASSERT_TRUE(QTest::qWaitFor([&] {
        PromptForm* form = prompt();
        return form && form->field();
    }, 30000));
    PromptForm* typed = prompt();
    typed->field()->setText(u"LAPTOP"_s);
    typed->confirm();
    EXPECT_TRUE(overlayOpen()); // other case: nothing happens
    typed->field()->setText(u"laptop "_s);
    typed->confirm();
    EXPECT_EQ(takeMessage(), u"Remote wipe command sent"_s);

    const QList<QJsonObject> recorded = actions();
    ASSERT_EQ(recorded.size(), 2);
    EXPECT_EQ(recorded.at(0).value(u"action_type"_s).toString(), u"logout"_s);
    EXPECT_EQ(recorded.at(1).value(u"action_type"_s).toString(), u"wipe"_s);
    for (const QJsonObject& action : recorded)
        EXPECT_EQ(action.value(u"target_device_id"_s).toString(), u"linux-laptop"_s);
    // Both end with reloading the list; they finish before the backend goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loggingOut.isReady() && wiping.isReady(); }, 30000));
}

class DeviceMergeTest : public DevicesSectionTest {
protected:
    void SetUp() override
    {
        DevicesSectionTest::SetUp();
        sync = std::make_unique<SyncService>(worker(), *client, clock());
        app->context().setSyncService(sync.get());
        store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 9, 10, 0, 0), 600, u"linux-laptop"_s)});
    }
    void confirmMerge(DevicesSection* devices)
    {
        merging = std::make_unique<QCoro::Task<>>(devices->mergeDevice(laptop(devices)));
        ASSERT_NE(prompt(), nullptr);
        EXPECT_TRUE(section->findChild<PromptForm*>() == nullptr); // the dialog is over the window
        prompt()->confirm();
    }
    QStringList localDeviceIds()
    {
        QStringList ids;
        for (const UsageEvent& event : store().usageEvents().getEventsForDate(QDate(2026, 3, 9)))
            ids.append(event.deviceId);
        return ids;
    }
    bool laptopListed() { return rowsOf(u"user_devices"_s, userId).size() == 2; }

    std::unique_ptr<QCoro::Task<>> merging;
};

TEST_F(DeviceMergeTest, MovesTheDeviceIntoThisOneAndKeepsAMaintenancePauseThatWasThere)
{
    sync->setMaintenancePaused(true);
    DevicesSection* devices = openSection();
    confirmMerge(devices);
    EXPECT_EQ(takeMessage(), u"Device merged"_s);
    EXPECT_FALSE(laptopListed());
    EXPECT_EQ(localDeviceIds(), QStringList{StoreTest::kDeviceId});
    EXPECT_TRUE(sync->isMaintenancePaused());
    EXPECT_TRUE(QTest::qWaitFor([&] { return devices->devices()->size() == 1; }, 30000));
}

TEST_F(DeviceMergeTest, ARefusedMergeChangesNothingLocally)
{
    DevicesSection* devices = openSection();
    server->failNext(u"/rest/v1/rpc/merge_devices"_s, 500, R"({"message":"busy"})");
    confirmMerge(devices);
    EXPECT_TRUE(takeMessage().startsWith(u"Merge failed: "_s));
    EXPECT_TRUE(laptopListed());
    EXPECT_EQ(localDeviceIds(), QStringList{u"linux-laptop"_s});
    EXPECT_FALSE(sync->isMaintenancePaused());
    EXPECT_FALSE(overlayOpen());
}

// The merge's answer is lost, by its time limit or given up at the backend's return after a hang: the backend may
// have merged, so the registry is read again and the result told as unknown, never as a failure.
enum class LostAnswer { TimeLimit, GivenUpAfterAHang };

class DeviceMergeLostAnswer : public DeviceMergeTest, public ::testing::WithParamInterface<LostAnswer> {};

TEST_P(DeviceMergeLostAnswer, IsReportedUnknownAfterReadingTheRegistryAgain)
{
    DevicesSection* devices = openSection();
    server->setDelay(u"/rest/v1/rpc/merge_devices"_s, GetParam() == LostAnswer::TimeLimit ? 1500 : 60'000);
    confirmMerge(devices);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const StandinRequest& request : server->requests()) {
            if (request.path.endsWith(u"merge_devices"_s))
                return true;
        }
        return false;
    }, 30000));
    server->clearRequests();
    if (GetParam() == LostAnswer::TimeLimit)
        clock().advance(30'000);
    else
        client->abandonRequestsSentBefore(client->nextRequestNumber());
    EXPECT_TRUE(takeMessage().startsWith(u"The merge got no answer, so its result is unknown."_s));
    bool reread = false;
    for (const StandinRequest& request : server->requests())
        reread |= request.path.endsWith(u"user_devices"_s);
    EXPECT_TRUE(reread);
    EXPECT_EQ(localDeviceIds(), QStringList{u"linux-laptop"_s});
    EXPECT_FALSE(sync->isMaintenancePaused());
    EXPECT_FALSE(overlayOpen());
}

INSTANTIATE_TEST_SUITE_P(DevicesSection, DeviceMergeLostAnswer,
                         ::testing::Values(LostAnswer::TimeLimit, LostAnswer::GivenUpAfterAHang),
                         [](const auto& info) {
                             return info.param == LostAnswer::TimeLimit ? "TimeLimit" : "GivenUpAfterAHang";
                         });

TEST_F(AccountViewTest, LoginHistoryPagesFiftyAtATimeUntilAShortPage)
{
    const QString userId = signIn();
    QList<QJsonObject> rows;
    for (int i = 0; i < 120; ++i) {
        QJsonObject row{{"user_id", userId}, {"device_name", "desk"}, {"platform", i == 0 ? "ios" : "linux"},
                        {"is_new_device", i == 0}};
        if (i > 0)
            row.insert(u"logged_in_at"_s, qint64(1'700'000'000'000) - i * 60'000);
        if (i % 2 == 0)
            row.insert(u"app_version"_s, u"1.4.0"_s);
        rows.append(row);
    }
    server->insertRows(u"login_history"_s, rows);
    auto* view = new LoginHistoryView(DevicesContext::from(app->context()));
    QAbstractItemModelTester tester(&view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    section = view;
    (new QVBoxLayout(&window))->addWidget(view);
    window.resize(600, 800);
    window.show(); // tiles are made for the records in view
    for (const int expected : {50, 100, 120}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isLoading(); }, 30000));
        EXPECT_EQ(view->records().size(), expected);
        EXPECT_EQ(view->loadMoreButton() != nullptr, expected < 120);
        if (view->loadMoreButton())
            view->loadMoreButton()->click();
    }
    QScrollBar* scroll = view->scrollArea()->verticalScrollBar();
    EXPECT_TRUE(QTest::qWaitFor([&] { // the record without a time is listed last: scrolled to, once the list grew
        scroll->setValue(scroll->maximum());
        return view->findChild<QWidget*>(u"newBadge"_s) != nullptr;
    }, 5000));
    const QStringList titles = [&] {
        QStringList texts;
        for (const QLabel* label : view->findChildren<QLabel*>(u"historyLine"_s))
            texts.append(label->text());
        return texts;
    }();
    EXPECT_TRUE(titles.contains(u"-  v1.4.0"_s)); // no time: "-"
    EXPECT_EQ(view->findChildren<QWidget*>(u"newBadge"_s).size(), 1);
}

TEST_F(AccountViewTest, LoginHistoryOfASignedOutUserIsEmpty)
{
    auto* view = new LoginHistoryView(DevicesContext::from(app->context()));
    section = view;
    (new QVBoxLayout(&window))->addWidget(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isLoading(); }, 30000));
    EXPECT_NE(view->findChild<QLabel*>(u"noHistory"_s), nullptr);
    EXPECT_EQ(view->loadMoreButton(), nullptr);
}

} // namespace
} // namespace orvane::test
