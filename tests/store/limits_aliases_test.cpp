#include "store/slug_alias_dao.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/store_test.h"
#include "usage_rows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::addUsageRow;
using test::localTime;

class LimitsAndAliases : public test::StoreTest {
protected:
    AppLimitRule rule(const QString& key)
    {
        AppLimitRule r;
        r.appKey = key;
        r.dailyLimitMinutes = 30;
        r.updatedAt = localTime(2026, 3, 1);
        return r;
    }
};

TEST_F(LimitsAndAliases, RulesAreUpsertedByKeyAndSoftDeleted)
{
    store().takeChangedTables();
    const QString first = store().limits().upsert(rule("zoom"));
    AppLimitRule own = rule("code");
    own.deviceId = u"other-device"_s;
    store().limits().upsert(own);
    EXPECT_EQ(store().limits().getByKey("zoom")->deviceId, u"linux-test");
    EXPECT_EQ(store().limits().getByKey("code")->deviceId, u"other-device");

    store().limits().deleteLimit("zoom");
    EXPECT_FALSE(store().limits().getByKey("zoom"));
    ASSERT_EQ(store().limits().getAll().size(), 1);

    // Saving the key again revives it as one live row under the new id.
    const QString second = store().limits().upsert(rule("zoom"));
    EXPECT_NE(first, second);
    EXPECT_EQ(count("app_limits", "app_key = 'zoom'"), 1);
    EXPECT_EQ(store().limits().getByKey("zoom")->id, second);
    EXPECT_EQ(store().limits().getAll().first().appKey, "code"); // ordered by key
    EXPECT_EQ(store().takeChangedTables(), QSet<QString>{u"app_limits"_s});
}

TEST_F(LimitsAndAliases, TodaysSecondsPerKeyUseTheWholeLocalDay)
{
    const auto add = [this](const QString& category, const QString& key, const QDateTime& start, qint64 seconds) {
        addUsageRow(db(), {.category = category, .key = key, .start = start, .seconds = seconds, .deviceId = "any"});
    };
    add("app", "code", localTime(2026, 3, 9, 23, 50), 1800);         // starts the day before: not today
    add("app", "code", localTime(2026, 3, 10, 0, 0), 100);
    add("app", "code", localTime(2026, 3, 10, 23, 59, 59).addMSecs(500), 60); // last half second still counts
    add("site", "www.github.com", localTime(2026, 3, 10, 12), 300);
    add("site", "github.com", localTime(2026, 3, 10, 13), 200);
    add("idle", "code", localTime(2026, 3, 10, 14), 900);
    add("app", "code", localTime(2026, 3, 11, 0, 0), 700);            // tomorrow

    const auto seconds = store().limits().getAppUsageSecondsByKeysForDate(
        QDate(2026, 3, 10), {"code", "github.com", "www.github.com", "zoom"});
    EXPECT_EQ(seconds.value("code"), 160);
    EXPECT_EQ(seconds.value("github.com"), 200); // keys match exactly; the caller adds the "www." form
    EXPECT_EQ(seconds.value("www.github.com"), 300);
    EXPECT_FALSE(seconds.contains("zoom"));
    EXPECT_TRUE(store().limits().getAppUsageSecondsByKeysForDate(QDate(2026, 3, 10), {}).isEmpty());
}

TEST_F(LimitsAndAliases, AliasesReplaceByKeyAndMapByPrefix)
{
    store().takeChangedTables();
    const QString first = store().aliases().set("site:github.com", "GH");
    const QString second = store().aliases().set("site:github.com", "GitHub");
    store().aliases().set("SITE:docs.qt.io", "Qt docs");
    store().aliases().set("app:code", "Editor");
    store().aliases().set("site_x:odd", "not a site");
    EXPECT_NE(first, second);
    EXPECT_EQ(count("slug_aliases", "key = 'site:github.com'"), 1);

    SlugAliasDao& aliases = daos().slugAliases;
    const auto sites = aliases.getAliasMapByPrefix("site:");
    EXPECT_EQ(sites.size(), 2); // LIKE ignores ASCII case; "_" in a prefix is no wildcard
    EXPECT_EQ(sites.value("github.com"), "GitHub");
    EXPECT_EQ(sites.value("docs.qt.io"), "Qt docs");
    const auto literal = aliases.getAliasMapByPrefix("site_");
    ASSERT_EQ(literal.size(), 1);
    EXPECT_EQ(literal.value("x:odd"), "not a site");

    aliases.deleteAlias("app:code");
    EXPECT_FALSE(store().aliases().getByKey("app:code"));
    EXPECT_EQ(store().aliases().getByKey("site:github.com"), u"GitHub");
    EXPECT_EQ(store().takeChangedTables(), QSet<QString>{u"slug_aliases"_s});
}

TEST_F(LimitsAndAliases, CategoryKeysComeFromLiveAssignments)
{
    const qint64 now = clock().nowMs();
    for (const auto& [key, type, deleted] : {std::tuple{"code", "work", 0}, {"slack", "work", 1}, {"game", "fun", 0}})
        sql::execute(db(),
                     "INSERT INTO app_usage_types (id, category, key, type_id, created_at, is_deleted) "
                     "VALUES (?, 'app', ?, ?, ?, ?)",
                     {sql::newUuid(), key, type, now, deleted});
    EXPECT_EQ(store().limits().getAppKeysByCategoryId("work"), QStringList{"code"});
}

} // namespace
} // namespace orvane
