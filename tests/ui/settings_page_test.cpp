// The settings page's two layouts and the sections' widgets.
#include "support/fake_date_time_picker.h"
#include "support/fake_platform.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/wheel_needs_focus.h"
#include "ui/pages/settings/ai_section.h"
#include "ui/pages/settings/appearance_section.h"
#include "ui/pages/settings/apps/section_card.h"
#include "ui/pages/settings/categories/category_screen.h"
#include "ui/pages/settings/data/data_details_page.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/text/language_switcher.h"
#include "ui/pages/settings/exempt_apps_dialog.h"
#include "ui/pages/settings/notification_section.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/pages/settings/sync_idle_section.h"
#include "ui/settings_fakes.h"
#include "ui/keyboard_probe.h"
#include "ui/language_guard.h"
#include "ui/shell/shell_destinations.h"
#include "ui/wheel_probe.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using settings::SettingsPage;

class SettingsPageTest : public test::StoreTest {
protected:
    // Lets every store job finish, its caller resume and the redraws it asked for happen.
    void settle()
    {
        do {
            waitForStoreJobs();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
        } while (worker().pendingJobs() > 0);
    }

    void SetUp() override
    {
        StoreTest::SetUp();
        m_app = std::make_unique<test::TestAppContext>(clock(), worker(), dataPath());
        m_sync = std::make_unique<test::FakeCloudSync>(worker());
    }

    std::unique_ptr<SettingsPage> makePage(int width)
    {
        settings::SettingsServices services;
        services.launchAtLogin = &launch;
        services.updates = &updates;
        services.cloudSync = m_sync.get();
        services.picker = &picker;
        auto page = std::make_unique<SettingsPage>(
            settings::SettingsContext{std::move(services), settings::settingsSectionEntries(m_app->context())});
        page->resize(width, 800);
        page->show();
        settle();
        return page;
    }

    test::FakeCloudSync& syncFake() { return *m_sync; }
    test::FakeLaunchAtLogin launch;
    test::FakeUpdateSource updates;
    test::FakeDateTimePicker picker;

    std::unique_ptr<test::TestAppContext> m_app;

private:
    std::unique_ptr<test::FakeCloudSync> m_sync;
};

TEST(SettingsLayoutTest, NarrowUpToSixHundredPixels)
{
    EXPECT_FALSE(SettingsPage::isWideLayout(600));
    EXPECT_TRUE(SettingsPage::isWideLayout(601));
}

// A screen reader names every stop Tab meets, wide and narrow, and the window shows where the focus is in both
// themes: the scrolled column of sections is no stop of its own between the table of contents and the first
// section's controls.
TEST_F(SettingsPageTest, EveryStopOfTheKeysIsNamedAndDrawsItsFocus)
{
    test::LanguageGuard english(Language::English);
    for (const int width : {1280, 500}) {
        SCOPED_TRACE(width);
        auto page = makePage(width);
        test::expectEveryTabStopNamed(*page, 60);
        test::expectEveryTabStopDrawsItsFocus(*page, 60);
    }
}

TEST_F(SettingsPageTest, TableOfContentsHighlightsTheTappedSectionAtOnce)
{
    auto page = makePage(1000);
    ASSERT_TRUE(page->isWide());
    const QString first = page->entries().first().id;
    const QString last = page->entries().last().id;
    EXPECT_EQ(page->selectedId(), first);
    EXPECT_EQ(page->column()->verticalScrollBar()->value(), 0);
    for (const auto& entry : page->entries())
        EXPECT_NE(page->sectionBlock(entry.id), nullptr) << "every section is built in the wide layout";

    QTest::mouseClick(page->tocEntry(last), Qt::LeftButton);
    EXPECT_EQ(page->selectedId(), last) << "highlighted before the animation ends";
    QTest::qWait(450);
    QScrollBar* bar = page->column()->verticalScrollBar();
    const int expected = std::min(page->sectionBlock(last)->y(), bar->maximum());
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(bar->value(), expected);

    bar->setValue(0); // by hand: the highlight stays
    EXPECT_EQ(page->selectedId(), last);
}

TEST_F(SettingsPageTest, NarrowCardsOpenOneSectionEachAndBackReturns)
{
    auto page = makePage(600);
    ASSERT_FALSE(page->isWide());
    for (const auto& entry : page->entries()) {
        QAbstractButton* card = page->card(entry.id);
        ASSERT_NE(card, nullptr) << entry.id.toStdString();
        QTest::mouseClick(card, Qt::LeftButton);
        QWidget* detail = page->topPage();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->findChild<QLabel*>(u"title"_s)->text(), t(entry.title));
        EXPECT_TRUE(detail->isVisible());
        QTest::mouseClick(detail->findChild<QAbstractButton*>(u"back"_s), Qt::LeftButton);
        settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(page->topPage(), nullptr);
        EXPECT_TRUE(card->isVisible());
    }

    page->resize(1000, 800); // widening switches layouts and keeps the selection
    settle();
    EXPECT_TRUE(page->isWide());
    EXPECT_NE(page->tocEntry(page->selectedId()), nullptr);
}

TEST_F(SettingsPageTest, DataDetailsBackReturnsToTheSettings)
{
    auto page = makePage(1000);
    QWidget* section = page->sectionBlock(u"data"_s);
    ASSERT_NE(section, nullptr);
    QTest::mouseClick(section->findChild<QAbstractButton*>(u"dataDetails"_s), Qt::LeftButton);
    auto* details = qobject_cast<DataDetailsPage*>(page->topPage());
    ASSERT_NE(details, nullptr);

    QTest::mouseClick(details->findChild<QAbstractButton*>(u"back"_s), Qt::LeftButton);
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->topPage(), nullptr);
    EXPECT_TRUE(section->isVisible());
}

TEST_F(SettingsPageTest, ShellTabShowsThePageRelabelledOnALanguageChange)
{
    std::unique_ptr<QWidget> tab(destinationPageFactory(ShellPage::Settings, m_app->context())());
    auto* page = qobject_cast<SettingsPage*>(tab.get());
    ASSERT_NE(page, nullptr);
    page->resize(1000, 800);
    page->show();
    settle();
    ASSERT_NE(page->tocEntry(u"appearance"_s), nullptr);
    EXPECT_EQ(page->tocEntry(u"appearance"_s)->text(), u"Appearance"_s);

    test::LanguageGuard chinese(Language::Chinese);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page, &change);
    EXPECT_EQ(page->tocEntry(u"appearance"_s)->text(), u"外观"_s);

    // The section cards relabel in place.
    QStringList shown;
    for (auto* card : page->findChildren<settings::SectionCard*>()) {
        for (auto* label : card->findChildren<QLabel*>())
            shown << label->text();
        for (auto* button : card->findChildren<QPushButton*>())
            shown << button->text() << button->accessibleName();
    }
    for (const QString& english : {u"Limits"_s, u"Manage Rules"_s, u"App Management"_s, u"Manage Apps"_s,
                                   u"Categories"_s, u"Category Management"_s, u"Manage Categories"_s})
        EXPECT_FALSE(shown.contains(english)) << english.toStdString();
    for (const QString& chinese : {u"使用限制"_s, u"管理规则"_s, u"应用管理"_s, u"管理应用"_s, u"分类管理"_s})
        EXPECT_TRUE(shown.contains(chinese)) << chinese.toStdString();
}

TEST_F(SettingsPageTest, CloudSwitchIsDisabledWhileSignedOutAndFollowsTheStore)
{
    syncFake().signedIn = false;
    settings::SyncIdleSection signedOut(worker(), clock(), nullptr, &syncFake());
    settle();
    EXPECT_FALSE(signedOut.cloudSyncRow()->toggle()->isEnabled());
    EXPECT_EQ(signedOut.intervalChoice(), nullptr);
    syncFake().setSignedIn(true); // signing in elsewhere on the page enables it
    settle();
    EXPECT_TRUE(signedOut.cloudSyncRow()->toggle()->isEnabled());

    syncFake().signedIn = true;
    syncFake().failEnable = true;
    settings::SyncIdleSection section(worker(), clock(), nullptr, &syncFake());
    section.show();
    settle();
    ASSERT_TRUE(section.cloudSyncRow()->toggle()->isEnabled());
    QTest::mouseClick(section.cloudSyncRow()->toggle(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(section.cloudSyncRow()->toggle()->isChecked()) << "the failed enable leaves it off";
    EXPECT_EQ(section.intervalChoice(), nullptr);
    ASSERT_NE(SnackBar::of(&section).current(), nullptr);
    EXPECT_EQ(SnackBar::of(&section).current()->text, u"Cloud sync could not be turned on: network down"_s);
}

TEST_F(SettingsPageTest, TheSwitchShowsTheChoiceWhileTheFirstSyncRunsAndClosingMeanwhileIsHarmless)
{
    syncFake().held = true;
    auto section = std::make_unique<settings::SyncIdleSection>(worker(), clock(), nullptr, &syncFake());
    section->show();
    settle();
    QTest::mouseClick(section->cloudSyncRow()->toggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(section->cloudSyncRow()->toggle()->isChecked()) << "the choice shows before the sync ends";
    EXPECT_TRUE(section->cloudSyncRow()->toggle()->isEnabled());
    EXPECT_NE(section->intervalChoice(), nullptr);
    section.reset();
    syncFake().release();
    QTest::qWait(20);
    EXPECT_TRUE(store().settings().getBool(u"setting_cloud_sync_enabled"_s, false)) << "the service finished its work";
}

TEST_F(SettingsPageTest, IdleControlsShowAndWriteTheStoredValues)
{
    settings::SyncIdleSection section(worker(), clock(), nullptr, nullptr);
    section.show();
    settle();
    ASSERT_NE(section.presetsButton(), nullptr);
    QTest::mouseClick(section.presetsButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(section.presetsButton(), nullptr) << "the presets button goes once the list has entries";
    EXPECT_EQ(store().settings().getStringList().size(), 35);

    section.thresholdSlider()->setValue(3);
    settle();
    EXPECT_EQ(store().settings().getInt(u"idle_threshold_minutes"_s, 0), 3);
    EXPECT_EQ(section.thresholdLabel()->text(), u"3 min"_s);

    const QPointer<QSlider> slider = section.thresholdSlider();
    const QPointer<settings::SwitchRow> idle = section.idleRow();
    QTest::mouseClick(section.idleRow()->toggle(), Qt::LeftButton);
    settle();
    EXPECT_EQ(section.thresholdSlider(), nullptr);
    EXPECT_EQ(section.exemptRow(), nullptr);
    QTest::mouseClick(section.idleRow()->toggle(), Qt::LeftButton);
    settle();
    ASSERT_NE(section.thresholdSlider(), nullptr);
    EXPECT_EQ(section.thresholdSlider()->value(), 3) << "the threshold came back unchanged";
    EXPECT_EQ(section.thresholdSlider(), slider.data()) << "the controls are made once and show each change";
    EXPECT_EQ(section.idleRow(), idle.data());
}

// Scrolling the settings with the wheel over the idle threshold's slider scrolls on and leaves the threshold.
TEST_F(SettingsPageTest, TheWheelOverTheThresholdScrollsThePageAndLeavesTheThreshold)
{
    installWheelNeedsFocus();
    auto page = makePage(1000);
    auto* slider = page->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    QScrollBar* bar = page->column()->verticalScrollBar();
    page->column()->ensureWidgetVisible(slider, 0, 0);
    const int scrolled = bar->value();
    ASSERT_LT(scrolled, bar->maximum());
    const int threshold = slider->value();
    const int stored = store().settings().getInt(u"idle_threshold_minutes"_s, 0);

    test::wheelDownOver(*slider);
    settle();
    EXPECT_EQ(slider->value(), threshold);
    EXPECT_EQ(store().settings().getInt(u"idle_threshold_minutes"_s, 0), stored);
    EXPECT_GT(bar->value(), scrolled);
}

TEST_F(SettingsPageTest, ExemptDialogRefusesCommasAndStaysOpenWhenSavingFails)
{
    QWidget window;
    window.resize(900, 800);
    window.show();
    int saves = 0;
    bool failing = true;
    auto* dialog = new settings::ExemptAppsDialog(settings::ExemptSelection({}, {u"mine"_s}),
                                                  [&](QStringList list) -> QCoro::Task<> {
                                                      ++saves;
                                                      if (failing)
                                                          throw std::runtime_error("disk full");
                                                      EXPECT_EQ(list, (QStringList{u"mine"_s, u"Zoom Rooms"_s}));
                                                      co_return;
                                                  });
    Overlay* overlay = Overlay::open(&window, dialog, {.maxWidth = 650});
    QSignalSpy finished(overlay, &Overlay::finished);

    dialog->keywordField()->setText(u"a, b"_s);
    dialog->addKeyword();
    EXPECT_FALSE(dialog->keywordError()->isHidden());
    EXPECT_EQ(dialog->selection().selected(), QStringList{u"mine"_s});
    dialog->keywordField()->setText(u" Zoom Rooms "_s);
    dialog->addKeyword();
    EXPECT_TRUE(dialog->keywordField()->text().isEmpty());

    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(finished.count(), 0) << "a failed save keeps the dialog open";
    ASSERT_NE(SnackBar::of(&window).current(), nullptr);
    EXPECT_TRUE(SnackBar::of(&window).current()->text.contains(u"disk full"_s));

    failing = false;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(SettingsPageTest, ExemptDialogSearchIsClearedByItsOwnDrawnButton)
{
    // The style's clear button would load Qt's image plugins the first time the dialog opens.
    settings::ExemptAppsDialog dialog(settings::ExemptSelection({}, {}), [](QStringList) -> QCoro::Task<> { co_return; });
    dialog.show();
    QLineEdit* search = dialog.searchField();
    EXPECT_FALSE(search->isClearButtonEnabled());
    auto* clear = search->findChild<QAction*>(u"clearSearch"_s);
    ASSERT_NE(clear, nullptr);

    search->setText(u"zoom"_s);
    EXPECT_EQ(dialog.selection().search, u"zoom"_s);
    EXPECT_TRUE(clear->isVisible());
    clear->trigger();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(dialog.selection().search.isEmpty()) << "clearing lists every row again";
}

TEST_F(SettingsPageTest, NotificationTimePickedIsStoredPaddedAndCancelChangesNothing)
{
    settings::NotificationSection section(worker(), picker);
    section.show();
    settle();
    ASSERT_NE(section.dndRow(), nullptr);
    EXPECT_EQ(section.dndStartRow(), nullptr);
    const QPointer<settings::SwitchRow> dnd = section.dndRow();
    QTest::mouseClick(section.dndRow()->toggle(), Qt::LeftButton);
    settle();
    EXPECT_EQ(section.dndRow(), dnd.data()) << "the rows are made once and show each change";
    ASSERT_NE(section.dndStartRow(), nullptr);
    EXPECT_EQ(section.dndStartRow()->findChild<QLabel*>(u"time"_s)->text(), u"23:00"_s);

    picker.times.push_back(QTime(7, 5));
    QTest::mouseClick(section.dndEndRow(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store().notifications().getPreferences().dndEndTime, u"07:05"_s);
    EXPECT_EQ(section.dndEndRow()->findChild<QLabel*>(u"time"_s)->text(), u"07:05"_s);

    QTest::mouseClick(section.dndStartRow(), Qt::LeftButton); // nothing queued: cancelled
    settle();
    EXPECT_EQ(store().notifications().getPreferences().dndStartTime, u"23:00"_s);
    EXPECT_EQ(picker.asked, 2);
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

TEST_F(SettingsPageTest, FailedNotificationWriteKeepsTheShownRecordAndSaysSo)
{
    settings::NotificationSection section(worker(), picker);
    section.show();
    settle();
    execute(u"DROP TABLE notification_preferences"_s);
    QTest::mouseClick(section.goalRow()->toggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(section.state().record()->goalNotifyEnabled);
    EXPECT_TRUE(section.goalRow()->toggle()->isChecked()) << "the switch goes back to the stored value";
    ASSERT_NE(SnackBar::of(&section).current(), nullptr);
    EXPECT_EQ(SnackBar::of(&section).current()->kind, SnackMessage::Kind::Error);
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

TEST_F(SettingsPageTest, LanguageAndThemeChangeAtOnce)
{
    test::LanguageGuard guard(Language::Chinese);
    LocaleNotifier& locale = m_app->context().locale();
    ThemeModeNotifier& theme = m_app->context().themeMode();
    LanguageSwitcher switcher(locale, {u"zh-CN"_s});
    settings::AppearanceSection section(theme, locale, &launch, &updates, u"1.2.0"_s);
    section.show();
    settle();
    EXPECT_EQ(section.languageChoice()->currentData().toString(), u"system"_s);
    EXPECT_EQ(section.themeChoice()->segment(0)->text(), u"深色"_s);
    const QPointer<SegmentedButton> themeChoice = section.themeChoice();

    // Chosen through the drop-down's accessible actions alone, as a screen reader does.
    QAccessibleInterface* choice = QAccessible::queryAccessibleInterface(section.languageChoice());
    ASSERT_NE(choice->actionInterface(), nullptr);
    ASSERT_TRUE(choice->actionInterface()->actionNames().contains(u"English"_s));
    choice->actionInterface()->doAction(u"English"_s);
    settle();
    settleStoreJobs();
    EXPECT_EQ(store().settings().getString(LocaleNotifier::kSettingKey), u"en"_s);
    EXPECT_EQ(section.themeChoice()->segment(0)->text(), u"Dark"_s) << "the section speaks English at once";
    EXPECT_EQ(section.themeChoice(), themeChoice.data()) << "relabelled in place";
    EXPECT_EQ(section.languageChoice()->currentData().toString(), u"en"_s);

    QTest::mouseClick(section.themeChoice()->segment(1), Qt::LeftButton);
    EXPECT_EQ(theme.mode(), ThemeMode::Light); // at once; storing follows on the worker
    settleStoreJobs();
    EXPECT_EQ(store().settings().getString(ThemeModeNotifier::kSettingKey), u"light"_s);
    QTest::mouseClick(section.launchSwitch(), Qt::LeftButton);
    EXPECT_TRUE(launch.isEnabled());
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// After a switch the language drop-down is as wide as one made in the new language: "Follow System" is not cut,
// and "跟随系统" takes no more room than on a fresh start.
TEST_F(SettingsPageTest, LanguageDropDownTakesTheWidthOfItsNewTexts)
{
    test::LanguageGuard guard(Language::Chinese);
    LocaleNotifier& locale = m_app->context().locale();
    ThemeModeNotifier& theme = m_app->context().themeMode();
    LanguageSwitcher switcher(locale, {u"zh-CN"_s});
    const auto shown = [&](settings::AppearanceSection& section) {
        section.resize(640, 480);
        section.show();
        settle();
        settleStoreJobs();
        return section.languageChoice()->width();
    };
    // Made in Chinese, switched to English; then made in English, switched to Chinese.
    for (const QString& language : {u"English"_s, u"中文"_s}) {
        settings::AppearanceSection section(theme, locale, &launch, &updates, u"1.2.0"_s);
        shown(section);
        QAccessibleInterface* choice = QAccessible::queryAccessibleInterface(section.languageChoice());
        choice->actionInterface()->doAction(language);
        settle();
        settleStoreJobs();
        settle();
        settings::AppearanceSection fresh(theme, locale, &launch, &updates, u"1.2.0"_s);
        EXPECT_EQ(section.languageChoice()->width(), shown(fresh)) << language.toStdString();

    }
}

TEST_F(SettingsPageTest, IntelligenceCardCountsLiveCategoriesAndOpensTheManager)
{
    for (const UsageType& type : store().usageTypes().getAll())
        store().usageTypes().deleteType(type.id);
    {
        settings::AiSection empty(settings::AiContext::from(m_app->context()), {});
        empty.show();
        settle();
        EXPECT_EQ(empty.summaryLabel()->text(), u"0 categories"_s) << "the synthetic default is not counted";
    }
    store().usageTypes().add(u"Deep Work"_s, u"#2563EB"_s);

    // 599 pixels: the manager is a page over the settings page; 600: a dialog over the window.
    auto narrow = makePage(599);
    ASSERT_NE(narrow->card(u"ai"_s), nullptr);
    QTest::mouseClick(narrow->card(u"ai"_s), Qt::LeftButton);
    auto* ai = narrow->topPage()->findChild<settings::AiSection*>();
    ASSERT_NE(ai, nullptr);
    settle();
    EXPECT_EQ(ai->summaryLabel()->text(), u"1 categories"_s);
    ai->openManager();
    EXPECT_NE(qobject_cast<settings::CategoryScreen*>(narrow->topPage()), nullptr);

    auto wide = makePage(600);
    QTest::mouseClick(wide->card(u"ai"_s), Qt::LeftButton);
    wide->topPage()->findChild<settings::AiSection*>()->openManager();
    EXPECT_EQ(qobject_cast<settings::CategoryScreen*>(wide->topPage()), nullptr);
    ASSERT_NE(wide->findChild<Overlay*>(), nullptr);
    EXPECT_NE(wide->findChild<Overlay*>()->findChild<settings::CategoryScreen*>(), nullptr);
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

TEST_F(SettingsPageTest, ExemptRowOpensThisMonthsAppsAndSaveStoresTheTickedOnes)
{
    UsageEvent e;
    e.id = u"e1"_s;
    e.deviceId = u"linux-test"_s;
    e.category = u"app"_s;
    e.key = u"mpv"_s;
    e.appName = u"Media Player"_s;
    e.startTime = clock().now().addSecs(-3600);
    e.endTime = e.startTime.addSecs(1200);
    e.durationSeconds = 1200;
    store().usageEvents().insertEvents({e});

    QWidget window;
    window.resize(1000, 800);
    auto* section = new settings::SyncIdleSection(worker(), clock(), &m_app->context().usageAggregator(), nullptr,
                                                  &window);
    window.show();
    settle();
    QTest::mouseClick(section->exemptRow(), Qt::LeftButton);
    settle();
    auto* dialog = window.findChild<settings::ExemptAppsDialog*>();
    ASSERT_NE(dialog, nullptr);
    const QList<QCheckBox*> checks = dialog->rowChecks();
    ASSERT_FALSE(checks.isEmpty());
    EXPECT_EQ(checks.first()->accessibleName(), u"Media Player"_s);
    checks.first()->click();
    settle();
    const QPointer<Overlay> overlay = window.findChild<Overlay*>();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store().settings().getStringList(), QStringList{u"Media Player"_s});
    EXPECT_TRUE(!overlay || !overlay->isVisible()) << "saved: the dialog closed";
    ASSERT_NE(SnackBar::of(&window).current(), nullptr);
    EXPECT_EQ(SnackBar::of(&window).current()->text, u"Exempt apps list updated"_s);
    EXPECT_EQ(section->state().exemptApps(), QStringList{u"Media Player"_s});
}

} // namespace
} // namespace orvane
