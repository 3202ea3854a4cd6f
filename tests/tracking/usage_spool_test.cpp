#include "support/store_test.h"
#include "support/test_environment.h"
#include "tracking/usage_spool.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using test::appEvent;
using test::localTime;

class UsageSpoolTest : public test::TempHomeTest {
protected:
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Everything a replay for `data` hands over, one list per writer call.
    QList<QList<UsageEvent>> replayAll(const UsageSpool& spool) const
    {
        QList<QList<UsageEvent>> calls;
        spool.replay([&calls](const QList<UsageEvent>& events) { calls.append(events); }, data);
        return calls;
    }

    const QDateTime start = localTime(2026, 3, 2, 9, 0, 0);
    const LocalDataId data{u"data-of-now"_s, 0};
};

TEST_F(UsageSpoolTest, LivesInAPrivateFolderOfTheDataFolder)
{
    const QString path = UsageSpool::defaultPath();
    EXPECT_TRUE(path.startsWith(dataPath() + u'/'));
    EXPECT_TRUE(path.endsWith(u"/usage_events_spool.jsonl"));

    UsageSpool spool(path);
    spool.append({appEvent(u"editor"_s, start, 60)}, data.id);
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_EQ(folder.permissions() & (owner | QFile::ExeOwner | others), owner | QFile::ExeOwner);
    EXPECT_EQ(QFileInfo(path).permissions() & (owner | others), owner);
}

TEST_F(UsageSpoolTest, ReplayHandsOverWhatWasAppendedAndEmptiesTheSpool)
{
    UsageSpool spool(UsageSpool::defaultPath());
    UsageEvent site = appEvent(u"example.org"_s, start, 42);
    site.category = u"site"_s;
    site.title.reset();
    spool.append({appEvent(u"editor"_s, start, 60)}, data.id);
    spool.append({site}, data.id);

    const auto calls = replayAll(spool);
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].size(), 2);
    EXPECT_EQ(calls[0][0].toJson(), appEvent(u"editor"_s, start, 60).toJson());
    EXPECT_EQ(calls[0][1].toJson(), site.toJson());
    EXPECT_TRUE(replayAll(spool).isEmpty());
}

TEST_F(UsageSpoolTest, LinesAppendedDuringReplayAreKept)
{
    const QString path = UsageSpool::defaultPath();
    UsageSpool spool(path);
    spool.append({appEvent(u"editor"_s, start, 60)}, data.id);

    UsageSpool otherWriter(path);
    int calls = 0;
    const auto write = [&](const QList<UsageEvent>&) {
        ++calls;
        otherWriter.append({appEvent(u"late"_s, start, 5)}, data.id);
    };
    spool.replay(write, data);
    EXPECT_EQ(calls, 1);

    const auto next = replayAll(spool);
    ASSERT_EQ(next.size(), 1);
    ASSERT_EQ(next[0].size(), 1);
    EXPECT_EQ(next[0][0].key, u"late");
}

TEST_F(UsageSpoolTest, RefusedEventsStayForTheNextReplay)
{
    UsageSpool spool(UsageSpool::defaultPath());
    spool.append({appEvent(u"editor"_s, start, 60), appEvent(u"mail"_s, start, 30)}, data.id);

    spool.replay([](const QList<UsageEvent>&) { throw std::runtime_error("database is locked"); }, data);

    const auto next = replayAll(spool);
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0].size(), 2);
}

TEST_F(UsageSpoolTest, ReplayLeftAsideByAnInterruptedRunComesFirst)
{
    const QString path = UsageSpool::defaultPath();
    UsageSpool spool(path);
    spool.append({appEvent(u"interrupted"_s, start, 60)}, data.id);
    ASSERT_TRUE(QFile::rename(path, path + u".replaying"_s));
    spool.append({appEvent(u"newer"_s, start, 60)}, data.id);

    const auto calls = replayAll(spool);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].front().key, u"interrupted");
    EXPECT_EQ(calls[1].front().key, u"newer");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + u".replaying"_s));
}

TEST_F(UsageSpoolTest, ReadsLinesLenientlyAndDropsUnreadableOnes)
{
    const QString path = UsageSpool::defaultPath();
    UsageSpool spool(path);
    const QByteArray times = R"("start_time":"2026-03-02T08:00:00.000Z","end_time":"2026-03-02T08:01:00.000Z")";
    writeFile(path, "{\"key\":\"plain\"," + times + "}\n"
                    "\n"
                    "{not json\n"
                    "{\"key\":\"fraction\",\"type\":\"default\",\"duration_seconds\":12.7," + times + "}\n"
                    "{\"key\":42," + times + "}\n"
                    "{\"key\":\"no-end\",\"start_time\":\"2026-03-02T08:00:00Z\"}\n"
                    "{\"key\":\"bad-time\",\"start_time\":\"yesterday\",\"end_time\":\"today\"}\n"
                    "{\"key\":\"text-duration\",\"duration_seconds\":\"12\"," + times + "}\n");

    const auto calls = replayAll(spool);
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].size(), 2);
    const UsageEvent& plain = calls[0][0];
    EXPECT_EQ(plain.key, u"plain");
    EXPECT_EQ(plain.platform, u"unknown");
    EXPECT_EQ(plain.deviceId, u"unknown-device");
    EXPECT_EQ(plain.category, u"app");
    EXPECT_EQ(plain.type, u"app");
    EXPECT_EQ(plain.durationSeconds, 0);
    EXPECT_EQ(plain.startTime, QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
    EXPECT_FALSE(plain.id.has_value());
    EXPECT_EQ(calls[0][1].key, u"fraction");
    EXPECT_EQ(calls[0][1].durationSeconds, 12);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(UsageSpoolTest, AnAppendAfterALineCutShortKeepsAllItsEvents)
{
    const QString path = UsageSpool::defaultPath();
    UsageSpool spool(path);
    writeFile(path, R"({"key":"cut","start_time":"2026-03-02T08:0)"); // a kill or a full disk while writing
    spool.append({appEvent(u"editor"_s, start, 60), appEvent(u"terminal"_s, start.addSecs(60), 30)}, data.id);

    const auto calls = replayAll(spool);
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].size(), 2);
    EXPECT_EQ(calls[0][0].key, u"editor");
    EXPECT_EQ(calls[0][1].key, u"terminal");
}

// A line is replayed only into the data it was made in. A line without an id (of a release before ids, or spooled
// while the store could not say which data it held) is taken as of the data of now when its event began at or after
// the last clear.
struct SpooledDataCase {
    const char* name;
    const char* lineDataId; // none: no id
    int clearedMinutesAfterTheEvent;
    bool replayed;
};

class SpooledData : public UsageSpoolTest, public ::testing::WithParamInterface<SpooledDataCase> {};

TEST_P(SpooledData, IsReplayedOnlyIntoItsOwnData)
{
    const QString path = UsageSpool::defaultPath();
    UsageSpool spool(path);
    QJsonObject line = appEvent(u"editor"_s, start, 60).toJson();
    if (GetParam().lineDataId)
        line.insert(u"data_id"_s, QString::fromLatin1(GetParam().lineDataId));
    writeFile(path, QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    const qint64 clearedAtMs = start.addSecs(GetParam().clearedMinutesAfterTheEvent * 60).toMSecsSinceEpoch();

    qsizetype written = 0;
    const qsizetype dropped = spool.replay([&](const QList<UsageEvent>& events) { written += events.size(); },
                                           LocalDataId{u"data-of-now"_s, clearedAtMs});
    EXPECT_EQ(written, GetParam().replayed ? 1 : 0);
    EXPECT_EQ(dropped, GetParam().replayed ? 0 : 1);
    EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SpooledData,
    ::testing::Values(SpooledDataCase{"OfTheDataOfNow", "data-of-now", 5, true},
                      SpooledDataCase{"OfDataClearedSince", "data-before", -5, false},
                      SpooledDataCase{"WithoutIdMadeAfterTheLastClear", nullptr, -5, true},
                      SpooledDataCase{"WithoutIdMadeBeforeTheLastClear", nullptr, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsageSpoolTest, UnwritableSpoolThrows)
{
    const QString path = dataPath() + u"/blocked/usage_events_spool.jsonl"_s;
    UsageSpool spool(path);
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    EXPECT_THROW(spool.append({appEvent(u"editor"_s, start, 60)}, data.id), std::runtime_error);
}

} // namespace
} // namespace orvane
