#include "store/sql.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class SettingsTest : public StoreTest {
protected:
    void storeRaw(const QString& key, const QVariant& value, int deleted = 0)
    {
        sql::execute(db(),
                     QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value, updated_at, is_deleted) "
                                    "VALUES (?, ?, 1, ?)"),
                     {key, value, deleted});
    }
};

struct DecodeCase {
    const char* name;
    QVariant stored; // invalid: no row
    bool deleted;
    bool boolResult;  // default false
    int intResult;    // default 42
    QStringList listResult;
};

class SettingsDecodeTest : public SettingsTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(SettingsDecodeTest, DecodesOrFallsBackToTheCallersDefault)
{
    const auto& param = GetParam();
    for (const char* key : {"flag", "number", "idle_exempt_apps"}) {
        if (param.stored.isValid())
            storeRaw(QString::fromLatin1(key), param.stored, param.deleted ? 1 : 0);
    }
    EXPECT_EQ(store().getBoolSetting(QStringLiteral("flag"), false), param.boolResult);
    EXPECT_EQ(store().getIntSetting(QStringLiteral("number"), 42), param.intResult);
    EXPECT_EQ(store().getStringListSetting(), param.listResult);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsDecodeTest,
    ::testing::Values(DecodeCase{"missing", QVariant(), false, false, 42, {}},
                      DecodeCase{"one", QStringLiteral("1"), false, true, 1, {"1"}},
                      DecodeCase{"TRUE_in_capitals", QStringLiteral("TRUE"), false, true, 42, {"TRUE"}},
                      DecodeCase{"yes_is_unknown", QStringLiteral("yes"), false, false, 42, {"yes"}},
                      DecodeCase{"deleted_row", QStringLiteral("1"), true, false, 42, {}},
                      DecodeCase{"number", QStringLiteral("300"), false, false, 300, {"300"}},
                      DecodeCase{"negative", QStringLiteral("-5"), false, false, -5, {"-5"}},
                      DecodeCase{"empty", QStringLiteral(""), false, false, 42, {}},
                      DecodeCase{"list_keeps_spaces_drops_empty_parts", QStringLiteral("a b,, ,c,"), false, false, 42,
                                 {"a b", " ", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, WritesRoundTripAndStampTheDevice)
{
    store().setBoolSetting(QStringLiteral("onboarding_completed"), true);
    store().setIntSetting(QStringLiteral("setting_sync_interval"), 900);
    store().setStringSetting(QStringLiteral("locale_override"), QStringLiteral("zh"));
    store().setStringListSetting({QStringLiteral("game"), QStringLiteral("video player")});

    EXPECT_TRUE(store().getBoolSetting(QStringLiteral("onboarding_completed"), false));
    EXPECT_EQ(store().getIntSetting(QStringLiteral("setting_sync_interval"), 300), 900);
    EXPECT_EQ(store().getStringSetting(QStringLiteral("locale_override")), QStringLiteral("zh"));
    EXPECT_EQ(store().getStringSetting(QStringLiteral("theme_mode")), QString());
    EXPECT_EQ(store().getStringListSetting(), QStringList({"game", "video player"}));
    EXPECT_EQ(value(QStringLiteral("SELECT value FROM app_settings WHERE key = 'onboarding_completed'")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("app_settings"), QStringLiteral("device_id = ? AND updated_at = ? AND local_updated_at = ?"),
                    {kDeviceId, clock().nowMs(), clock().nowMs()}),
              4);

    store().setStringListSetting({});
    EXPECT_EQ(value(QStringLiteral("SELECT value FROM app_settings WHERE key = 'idle_exempt_apps'")).toString(), QString());
    EXPECT_TRUE(store().getStringListSetting().isEmpty());
}

TEST_F(SettingsTest, AWriteRevivesADeletedRowWithFreshSyncColumns)
{
    sql::execute(db(),
                 QStringLiteral("INSERT INTO app_settings (key, value, updated_at, is_deleted, server_updated_at, "
                                "hlc_counter) VALUES ('theme_mode', 'dark', 1, 1, 500, 3)"));
    store().setStringSetting(QStringLiteral("theme_mode"), QStringLiteral("light"));
    EXPECT_EQ(store().getStringSetting(QStringLiteral("theme_mode")), QStringLiteral("light"));
    EXPECT_EQ(value(QStringLiteral("SELECT is_deleted + server_updated_at + hlc_counter FROM app_settings")).toInt(), 0);
}

TEST_F(SettingsTest, WithoutADeviceIdTheRowHasNone)
{
    store().setCurrentDeviceId(std::nullopt);
    store().setStringSetting(QStringLiteral("user_scenario"), QStringLiteral("study"));
    EXPECT_TRUE(value(QStringLiteral("SELECT device_id FROM app_settings")).isNull());
}

} // namespace
} // namespace orvane::test
