#include "cloud/backend_task_runner.h"
#include "store/sqlite_service.h"
#include "support/store_test.h"
#include "ui/providers/theme_mode_notifier.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct StoredTheme {
    const char* name;
    std::optional<QString> themeMode;
    std::optional<QString> isLightTheme;
    ThemeMode expected;
};

class ThemeModeLoad : public test::StoreTest, public ::testing::WithParamInterface<StoredTheme> {};

TEST_P(ThemeModeLoad, ReadsTheStoredModeOrTheOlderKey)
{
    const StoredTheme& c = GetParam();
    if (c.themeMode)
        store().settings().setString(ThemeModeNotifier::kSettingKey, *c.themeMode);
    if (c.isLightTheme)
        store().settings().setString(ThemeModeNotifier::kLegacyKey, *c.isLightTheme);
    ThemeModeNotifier theme(worker());
    EXPECT_EQ(theme.mode(), ThemeMode::System) << "nothing is read on the interface thread";
    test::runTask(theme.waitUntilLoaded());
    EXPECT_TRUE(theme.isLoaded());
    EXPECT_EQ(theme.mode(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeModeLoad,
    ::testing::Values(StoredTheme{"nothing_stored_opens_dark", std::nullopt, std::nullopt, ThemeMode::Dark},
                      StoredTheme{"system_ignores_older_key", u"system"_s, u"1"_s, ThemeMode::System},
                      StoredTheme{"light", u"light"_s, std::nullopt, ThemeMode::Light},
                      StoredTheme{"dark_ignores_older_key", u"dark"_s, u"true"_s, ThemeMode::Dark},
                      StoredTheme{"older_key_light", std::nullopt, u"true"_s, ThemeMode::Light},
                      StoredTheme{"older_key_dark", std::nullopt, u"0"_s, ThemeMode::Dark},
                      StoredTheme{"unknown_text_is_system", u"sepia"_s, u"1"_s, ThemeMode::System}),
    [](const auto& info) { return std::string(info.param.name); });

class ThemeModeNotifierTest : public test::StoreTest {};

TEST_F(ThemeModeNotifierTest, ChangesAreStoredAndSurviveARestart)
{
    ThemeModeNotifier theme(worker());
    test::runTask(theme.waitUntilLoaded());
    QSignalSpy changed(&theme, &ThemeModeNotifier::changed);

    test::runTask(theme.setThemeMode(ThemeMode::System));
    QCoro::Task<> storing = theme.toggle(); // system becomes light
    EXPECT_EQ(theme.mode(), ThemeMode::Light) << "in force before it is stored";
    test::runTask(std::move(storing));
    EXPECT_EQ(store().settings().getString(ThemeModeNotifier::kSettingKey), u"light"_s);
    test::runTask(theme.toggle());
    EXPECT_EQ(theme.mode(), ThemeMode::Dark);
    EXPECT_EQ(changed.count(), 3);

    reopen();
    ThemeModeNotifier restarted(worker());
    test::runTask(restarted.waitUntilLoaded());
    EXPECT_EQ(restarted.mode(), ThemeMode::Dark);
    EXPECT_EQ(store().settings().getString(ThemeModeNotifier::kSettingKey), u"dark"_s);
}

TEST_F(ThemeModeNotifierTest, StoredModeArrivesAnnouncedUnlessOneWasChosenMeanwhile)
{
    store().settings().setString(ThemeModeNotifier::kSettingKey, u"light"_s);
    {
        ThemeModeNotifier theme(worker());
        QSignalSpy changed(&theme, &ThemeModeNotifier::changed);
        test::runTask(theme.waitUntilLoaded());
        EXPECT_EQ(theme.mode(), ThemeMode::Light);
        EXPECT_EQ(changed.count(), 1);
    }
    ThemeModeNotifier theme(worker());
    QCoro::Task<> storing = theme.setThemeMode(ThemeMode::Dark); // chosen before the stored mode arrived
    test::runTask(theme.waitUntilLoaded());
    test::runTask(std::move(storing));
    EXPECT_EQ(theme.mode(), ThemeMode::Dark);
    EXPECT_EQ(store().settings().getString(ThemeModeNotifier::kSettingKey), u"dark"_s);
}

} // namespace
} // namespace orvane
