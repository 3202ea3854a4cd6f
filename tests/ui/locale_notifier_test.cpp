#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "store/sqlite_service.h"
#include "support/store_test.h"
#include "ui/providers/locale_notifier.h"
#include "ui/shell/placeholder_page.h"
#include "ui/text/language_switcher.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class LocaleNotifierTest : public test::StoreTest {
protected:
    void TearDown() override
    {
        setActiveLanguage(Language::English);
        test::StoreTest::TearDown();
    }
};

QString qtCancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST_F(LocaleNotifierTest, OverrideWinsOverTheSystemAndClearingItFollowsTheSystemAgain)
{
    LocaleNotifier locale(worker());
    test::runTask(locale.waitUntilLoaded());
    LanguageSwitcher switcher(locale, {u"ja-JP"_s});
    EXPECT_FALSE(locale.locale().has_value());
    EXPECT_FALSE(isZh()); // Japanese system: English

    PlaceholderPage page({u"Home", u"首页"});
    page.show();

    QCoro::Task<> storing = locale.setLocale(u"zh"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(isZh()) << "in force before it is stored";
    test::runTask(std::move(storing));
    EXPECT_EQ(store().settings().getString(LocaleNotifier::kSettingKey), u"zh"_s);
    EXPECT_EQ(page.title(), u"首页"_s);          // widgets show their texts again
    EXPECT_EQ(qtCancelText(), u"取消"_s);        // Qt's own dialogs speak Chinese too

    test::runTask(locale.setLocale(std::nullopt));
    QCoreApplication::processEvents();
    EXPECT_FALSE(isZh());
    EXPECT_EQ(store().settings().getString(LocaleNotifier::kSettingKey), QString());
    EXPECT_EQ(page.title(), u"Home"_s);
    EXPECT_EQ(qtCancelText(), u"Cancel"_s);
}

TEST_F(LocaleNotifierTest, StoredLanguageArrivesAfterStartAndIsApplied)
{
    store().settings().setString(LocaleNotifier::kSettingKey, u"zh"_s);
    LocaleNotifier locale(worker());
    LanguageSwitcher switcher(locale, {u"en-US"_s});
    EXPECT_FALSE(isZh()) << "the system's language until the stored one is read";
    test::runTask(locale.waitUntilLoaded());
    QCoreApplication::processEvents();
    EXPECT_EQ(locale.locale(), u"zh"_s);
    EXPECT_TRUE(isZh());
}

TEST_F(LocaleNotifierTest, LanguageChosenBeforeTheStoredOneArrivesWins)
{
    store().settings().setString(LocaleNotifier::kSettingKey, u"zh"_s);
    LocaleNotifier locale(worker());
    QCoro::Task<> storing = locale.setLocale(u"en"_s);
    test::runTask(locale.waitUntilLoaded());
    test::runTask(std::move(storing));
    EXPECT_EQ(locale.locale(), u"en"_s);
    EXPECT_EQ(store().settings().getString(LocaleNotifier::kSettingKey), u"en"_s);
}

QCoro::Task<> noteWhenLoaded(LocaleNotifier& locale, bool& loaded)
{
    co_await locale.waitUntilLoaded();
    loaded = true;
}

TEST_F(LocaleNotifierTest, WaitResumesOnceWhenASecondLoadEndsBeforeIt)
{
    LocaleNotifier locale(worker());
    bool loaded = false;
    QCoro::Task<> waiting = noteWhenLoaded(locale, loaded);
    bus().publish({u"app_settings"_s}, ChangeOrigin::Remote); // the settings changed: a second load starts
    clock().advance(ChangeBus::kBatchDelayMs);
    worker().wait([](SqliteService&) {}); // both loads have read; each emits `loaded` as it resumes

    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }, 1000));
    settleStoreJobs();
}

TEST_F(LocaleNotifierTest, WaitEndsWithTheNotifier)
{
    auto locale = std::make_unique<LocaleNotifier>(worker());
    bool loaded = false;
    QCoro::Task<> waiting = noteWhenLoaded(*locale, loaded);

    locale.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }, 1000));
    settleStoreJobs();
}

} // namespace
} // namespace orvane
