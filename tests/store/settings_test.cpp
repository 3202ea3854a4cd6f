#include "store/device_default_stamp.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

class SettingsTest : public StoreTest {
protected:
    void storeRaw(const QString& key, const QVariant& value, int deleted = 0)
    {
        sql::execute(db(),
                     u"INSERT OR REPLACE INTO app_settings (key, value, updated_at, is_deleted) "
                      "VALUES (?, ?, 1, ?)"_s,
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
    EXPECT_EQ(store().settings().getBool(u"flag"_s, false), param.boolResult);
    EXPECT_EQ(store().settings().getInt(u"number"_s, 42), param.intResult);
    EXPECT_EQ(store().settings().getStringList(), param.listResult);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsDecodeTest,
    ::testing::Values(DecodeCase{"missing", QVariant(), false, false, 42, {}},
                      DecodeCase{"one", u"1"_s, false, true, 1, {"1"}},
                      DecodeCase{"TRUE_in_capitals", u"TRUE"_s, false, true, 42, {"TRUE"}},
                      DecodeCase{"yes_is_unknown", u"yes"_s, false, false, 42, {"yes"}},
                      DecodeCase{"deleted_row", u"1"_s, true, false, 42, {}},
                      DecodeCase{"number", u"300"_s, false, false, 300, {"300"}},
                      DecodeCase{"negative", u"-5"_s, false, false, -5, {"-5"}},
                      DecodeCase{"empty", u""_s, false, false, 42, {}},
                      DecodeCase{"list_keeps_spaces_drops_empty_parts", u"a b,, ,c,"_s, false, false, 42,
                                 {"a b", " ", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, WritesRoundTripAndStampTheDevice)
{
    store().settings().setBool(u"idle_detection_enabled"_s, true);
    store().settings().setInt(u"setting_sync_interval"_s, 900);
    store().settings().setString(u"locale_override"_s, u"zh"_s);
    store().settings().setStringList({u"game"_s, u"video player"_s});

    EXPECT_TRUE(store().settings().getBool(u"idle_detection_enabled"_s, false));
    EXPECT_EQ(store().settings().getInt(u"setting_sync_interval"_s, 300), 900);
    EXPECT_EQ(store().settings().getString(u"locale_override"_s), u"zh"_s);
    EXPECT_EQ(store().settings().getString(u"theme_mode"_s), QString());
    EXPECT_EQ(store().settings().getStringList(), QStringList({"game", "video player"}));
    EXPECT_EQ(value(u"SELECT value FROM app_settings WHERE key = 'idle_detection_enabled'"_s).toString(),
              u"1"_s);
    EXPECT_EQ(count(u"app_settings"_s, u"device_id = ? AND updated_at = ? AND local_updated_at = ?"_s,
                    {kDeviceId, clock().nowMs(), clock().nowMs()}),
              4);

    store().settings().setStringList({});
    EXPECT_EQ(value(u"SELECT value FROM app_settings WHERE key = 'idle_exempt_apps'"_s).toString(), QString());
    EXPECT_TRUE(store().settings().getStringList().isEmpty());
}

// The first-run guide's answers are this device's defaults: stamped so that the account's values replace them,
// and never written over a value that came from the account.
TEST_F(SettingsTest, FirstRunAnswersAreDefaultsThatNeverReplaceTheAccountsValue)
{
    store().settings().setBool(u"onboarding_completed"_s, true);
    store().settings().setString(u"user_scenario"_s, u"student"_s);
    EXPECT_EQ(count(u"app_settings"_s, u"updated_at = ? AND local_updated_at = ?"_s,
                    {kDeviceDefaultStamp, clock().nowMs()}),
              2);

    sql::execute(db(), u"UPDATE app_settings SET value = 'worker', updated_at = 500, server_updated_at = 600 "
                        "WHERE key = 'user_scenario'"_s);
    store().settings().setString(u"user_scenario"_s, u"student"_s);
    EXPECT_EQ(store().settings().getString(u"user_scenario"_s), u"worker"_s);
    EXPECT_EQ(value(u"SELECT updated_at FROM app_settings WHERE key = 'user_scenario'"_s).toLongLong(), 500);
}

TEST_F(SettingsTest, AWriteRevivesADeletedRowWithFreshSyncColumns)
{
    sql::execute(db(),
                 u"INSERT INTO app_settings (key, value, updated_at, is_deleted, server_updated_at, "
                  "hlc_counter) VALUES ('theme_mode', 'dark', 1, 1, 500, 3)"_s);
    store().settings().setString(u"theme_mode"_s, u"light"_s);
    EXPECT_EQ(store().settings().getString(u"theme_mode"_s), u"light"_s);
    EXPECT_EQ(value(u"SELECT is_deleted + server_updated_at + hlc_counter FROM app_settings"_s).toInt(), 0);
}

TEST_F(SettingsTest, WithoutADeviceIdTheRowHasNone)
{
    store().setCurrentDeviceId(std::nullopt);
    store().settings().setString(u"user_scenario"_s, u"study"_s);
    EXPECT_TRUE(value(u"SELECT device_id FROM app_settings"_s).isNull());
}

} // namespace
} // namespace orvane::test
