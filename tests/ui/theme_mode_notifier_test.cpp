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
        store().setStringSetting(ThemeModeNotifier::kSettingKey, *c.themeMode);
    if (c.isLightTheme)
        store().setStringSetting(ThemeModeNotifier::kLegacyKey, *c.isLightTheme);
    EXPECT_EQ(ThemeModeNotifier(store()).mode(), c.expected);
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
    ThemeModeNotifier theme(store());
    QSignalSpy changed(&theme, &ThemeModeNotifier::changed);

    theme.setThemeMode(ThemeMode::System);
    theme.toggle(); // system becomes light
    EXPECT_EQ(theme.mode(), ThemeMode::Light);
    EXPECT_EQ(store().getStringSetting(ThemeModeNotifier::kSettingKey), u"light"_s);
    theme.toggle();
    EXPECT_EQ(theme.mode(), ThemeMode::Dark);
    EXPECT_EQ(changed.count(), 3);

    reopen();
    EXPECT_EQ(ThemeModeNotifier(store()).mode(), ThemeMode::Dark);
    EXPECT_EQ(store().getStringSetting(ThemeModeNotifier::kSettingKey), u"dark"_s);
}

} // namespace
} // namespace orvane
