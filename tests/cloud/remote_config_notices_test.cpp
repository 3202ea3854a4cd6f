#include "backend_fixture.h"
#include "cloud/notices/notice_service.h"
#include "cloud/remote_config/remote_config_service.h"
#include "core/json_file.h"
#include "support/standin/table_store.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::runTask;

class RemoteConfigTest : public test::BackendTest {
protected:
    void setRemote(const QString& key, const QJsonValue& value)
    {
        server->insertRow(u"remote_config"_s, {{"id", key}, {"key", key}, {"value", value}});
    }
};

TEST_F(RemoteConfigTest, DefaultsWithoutCacheOrNetwork)
{
    server->failNext(u"/rest/v1/remote_config"_s, 503);
    RemoteConfigService config(*client);
    config.loadFromCache();
    runTask(config.fetch());
    EXPECT_FALSE(config.isMaintenanceMode());
    EXPECT_TRUE(config.isAiEnabled());
    EXPECT_EQ(config.latestVersion(), u"1.0.0"_s);
    EXPECT_EQ(config.minSupportedVersion(), u"1.0.0"_s);
    EXPECT_EQ(config.getUpdateUrl(), QString());
    EXPECT_EQ(config.syncIntervalOverride(), 0);
    EXPECT_FALSE(QFile::exists(config.cacheFilePath()));
}

TEST_F(RemoteConfigTest, FetchedValuesAreCachedReadTypedAndReplacedWhole)
{
    setRemote(u"maintenance_mode"_s, u"True"_s);
    setRemote(u"sync_interval_override"_s, u"600"_s);
    setRemote(u"latest_version"_s, u""_s);
    setRemote(u"maintenance_message_en"_s, u""_s);
    setRemote(u"maintenance_message_zh"_s, u"维护中"_s);
    setRemote(u"update_url_linux"_s, u"https://example.com/orvane.tar.gz"_s);
    RemoteConfigService config(*client); // anonymous reads work: the table is public
    runTask(config.fetch());
    EXPECT_TRUE(config.isMaintenanceMode());
    EXPECT_EQ(config.syncIntervalOverride(), 600);
    EXPECT_EQ(config.latestVersion(), QString()); // present but empty: not the default
    EXPECT_EQ(config.getMaintenanceMessage(u"en"_s), u"维护中"_s);
    EXPECT_EQ(config.getUpdateUrl(), u"https://example.com/orvane.tar.gz"_s);

    // A fresh service knows the values at once from the cache.
    RemoteConfigService cached(*client);
    cached.loadFromCache();
    EXPECT_TRUE(cached.isMaintenanceMode());
    EXPECT_EQ(cached.entries().value(u"sync_interval_override"_s).valueType, u"string"_s);

    // A key removed on the backend goes locally and from the cache.
    server->tables().remove(test::StandinCaller::administrator(), u"remote_config"_s,
                            test::TableQuery::parse(u"key=eq.maintenance_mode"_s));
    runTask(config.fetch());
    EXPECT_FALSE(config.isMaintenanceMode());
    EXPECT_FALSE(json_file::read(config.cacheFilePath())->contains(u"maintenance_mode"_s));
}

TEST_F(RemoteConfigTest, ABadRowKeepsThePreviousValuesAndCache)
{
    setRemote(u"maintenance_mode"_s, u"true"_s);
    RemoteConfigService config(*client);
    runTask(config.fetch());
    const auto before = json_file::read(config.cacheFilePath());

    setRemote(u"sync_interval_override"_s, QJsonValue::Null);
    setRemote(u"maintenance_mode"_s, u"false"_s);
    runTask(config.fetch());
    EXPECT_TRUE(config.isMaintenanceMode());
    EXPECT_EQ(json_file::read(config.cacheFilePath()), before);
}

TEST_F(RemoteConfigTest, TextIsInterpretedByEachGetter)
{
    struct Case {
        const char* value;
        bool asBool;
        int asInt;
    };
    const QList<Case> cases{{"true", true, 0}, {"TRUE", true, 0}, {"1", false, 1}, {"yes", false, 0},
                            {"", false, 0},    {"abc", false, 0}, {"600", false, 600}, {"-5", false, -5}};
    RemoteConfigService config(*client);
    for (const Case& c : cases) {
        json_file::write(config.cacheFilePath(), QJsonObject{{"k", QJsonObject{{"value", c.value}}}});
        config.loadFromCache();
        EXPECT_EQ(config.getBool(u"k"_s), c.asBool) << c.value;
        EXPECT_EQ(config.getInt(u"k"_s), c.asInt) << c.value;
    }
}

TEST(NoticeVersions, CompareTheFirstThreeNumericParts)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const QList<Case> cases{{"1.2.10", "1.2.9", 1}, {"1.2", "1.2.0", 0},   {"2.0.0", "10.0.0", -8},
                            {"1.2.3.9", "1.2.3", 0}, {"3+4.1", "0.1", 0}, {"1.3-beta", "1.0", 0},
                            {"1.4.1", "1.4.0", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NoticeService::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

class NoticeServiceTest : public test::BackendTest {
protected:
    QJsonObject notice(const QString& id, const QString& locale, QJsonObject extra = {})
    {
        QJsonObject row{{"id", id}, {"locale", locale}, {"type", "announcement"}, {"title", id}, {"body", "b"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        return server->insertRow(u"notices"_s, row);
    }
    QString iso(qint64 offsetMs) const
    {
        return QDateTime::fromMSecsSinceEpoch(clock.nowMs() + offsetMs, Qt::UTC).toString(Qt::ISODateWithMs);
    }
    static QStringList ids(const QList<Notice>& notices)
    {
        QStringList out;
        for (const Notice& n : notices)
            out.append(n.id);
        return out;
    }
};

TEST_F(NoticeServiceTest, FetchesActiveNoticesByPriorityWithTheChineseFallback)
{
    signIn();
    notice(u"low"_s, u"zh"_s, {{"priority", 1}});
    notice(u"high"_s, u"zh"_s, {{"priority", 9}, {"starts_at", iso(-60'000)}, {"expires_at", iso(60'000)}});
    notice(u"none"_s, u"zh"_s);
    notice(u"expired"_s, u"zh"_s, {{"expires_at", iso(-1000)}});
    notice(u"future"_s, u"zh"_s, {{"starts_at", iso(60'000)}});
    NoticeService service(*client, clock);

    EXPECT_EQ(ids(runTask(service.fetchActiveNotices(u"en"_s))), (QStringList{"high", "low", "none"}));
    notice(u"english"_s, u"en"_s);
    EXPECT_EQ(ids(runTask(service.fetchActiveNotices(u"en"_s))), QStringList{"english"});

    server->failNext(u"/rest/v1/notices"_s, 500);
    EXPECT_TRUE(runTask(service.fetchActiveNotices(u"zh"_s)).isEmpty());
}

TEST_F(NoticeServiceTest, FiltersByPlatformVersionDismissalAndWhatsNewSeen)
{
    NoticeService service(*client, clock);
    auto make = [](const char* id, auto edit) {
        Notice n;
        n.id = QString::fromLatin1(id);
        edit(n);
        return n;
    };
    const QList<Notice> notices{
        make("mac", [](Notice& n) { n.targetPlatforms = QStringList{"macos"}; }),
        make("linux", [](Notice& n) { n.targetPlatforms = QStringList{"macos", "linux"}; }),
        make("all", [](Notice& n) { n.targetPlatforms = QStringList{}; }),
        make("tooNew", [](Notice& n) { n.targetMinVersion = u"1.5.0"_s; }),
        make("upTo", [](Notice& n) { n.targetMaxVersion = u"1.4.0"_s; }),
        make("dismissed", [](Notice&) {}),
        make("sticky", [](Notice& n) { n.isDismissible = false; }),
        make("whatsNew", [](Notice& n) { n.type = NoticeType::whatsNew; }),
    };
    service.dismiss(u"dismissed"_s);
    service.dismiss(u"sticky"_s);
    EXPECT_EQ(ids(service.filterForDevice(u"1.4.0"_s, notices)),
              (QStringList{"linux", "all", "upTo", "sticky", "whatsNew"}));

    service.markWhatsNewSeen(u"1.4.0"_s);
    EXPECT_FALSE(ids(service.filterForDevice(u"1.4.0"_s, notices)).contains(u"whatsNew"_s));
    EXPECT_TRUE(ids(service.filterForDevice(u"1.4.1"_s, notices)).contains(u"whatsNew"_s));

    // The choices outlive the service.
    NoticeService later(*client, clock);
    later.loadDismissedState();
    EXPECT_EQ(later.dismissedIds(), (QStringList{"dismissed", "sticky"}));
    EXPECT_EQ(later.lastSeenWhatsNewVersion(), u"1.4.0"_s);
}

} // namespace
} // namespace orvane
