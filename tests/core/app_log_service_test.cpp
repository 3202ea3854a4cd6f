#include "core/app_log_service.h"
#include "core/records/usage_event.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::TempHomeTest;

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct LineCase {
    const char* name;
    std::function<void()> write;
    const char* expectedTail; // everything after "[<time>] "
};

class AppLogLine : public TempHomeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(AppLogLine, WritesExactFormat)
{
    GetParam().write();
    AppLogService::waitForWrites();

    const QString text = readAll(dataPath() + u"/usage_events.log"_s);
    ASSERT_TRUE(text.endsWith(u'\n'));
    ASSERT_EQ(text.count(u'\n'), 1);
    const QRegularExpression shape(uR"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\] (.*)\n$)"_s);
    const auto match = shape.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_EQ(match.captured(1).toStdString(), GetParam().expectedTail);
}

UsageEvent sampleEvent()
{
    UsageEvent event;
    event.key = u"code"_s;
    event.appName = u"编辑器"_s;
    event.durationSeconds = 42;
    event.category = u"app"_s;
    event.platform = u"linux"_s;
    return event;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppLogLine,
    ::testing::Values(
        LineCase{"NoData", [] { AppLogService::add("started", "system"); }, "[system] started"},
        LineCase{"EmptyMap", [] { AppLogService::add("m", "Home", LogData{}); }, "[Home] m | {}"},
        LineCase{"OrderedData",
                 [] { AppLogService::logSystem("WebSocket server started", {{"port", 19627}, {"a", true}}); },
                 R"([system] WebSocket server started | {"port":19627,"a":true})"},
        LineCase{"NonAscii", [] { AppLogService::add("m", "AI", {{"名字", "微信 \"x\""}}); },
                 R"([AI] m | {"名字":"微信 \"x\""})"},
        LineCase{"SyncWithoutArgs", [] { AppLogService::logSync("done"); }, "[sync] done | {}"},
        LineCase{"SyncArgsInOrder", [] { AppLogService::logSync("failed", 3, QString("boom"), QString("tasks")); },
                 R"([sync] failed | {"count":3,"error":"boom","table":"tasks"})"},
        LineCase{"AuthWithoutUser", [] { AppLogService::logAuth("signed out"); }, "[auth] signed out | {}"},
        LineCase{"AuthUser", [] { AppLogService::logAuth("signed in", QString("u1")); },
                 R"([auth] signed in | {"uid":"u1"})"},
        LineCase{"LimitKeyReplacesRuleKey",
                 [] {
                     AppLogService::logLimit("closing", {{"used", 61}, {"limit", 5}}, QString("chrome"),
                                             LimitRuleSummary{"category:work", 60});
                 },
                 R"([limit] closing | {"key":"chrome","limit":5,"used":61})"},
        LineCase{"Event", [] { AppLogService::logEvents({sampleEvent()}); },
                 R"([event] New Event Captured | {"key":"code","appName":"编辑器","title":null,"duration":42,)"
                 R"("category":"app","platform":"linux"})"}),
    [](const auto& info) { return std::string(info.param.name); });

class AppLogRotation : public TempHomeTest {
protected:
    QString logPath() { return dataPath() + u"/usage_events.log"_s; }
    void fill(qint64 bytes)
    {
        QFile file(logPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }
};

TEST_F(AppLogRotation, FileOfExactlyTheLimitIsAppendedTo)
{
    fill(AppLogService::kMaxFileBytes);
    AppLogService::logSystem("next");
    AppLogService::waitForWrites();
    EXPECT_FALSE(QFile::exists(logPath() + u".bak"_s));
    EXPECT_GT(QFileInfo(logPath()).size(), AppLogService::kMaxFileBytes);
}

TEST_F(AppLogRotation, OneByteOverMovesTheFileToOneBackup)
{
    {
        QFile old(logPath() + u".bak"_s);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older backup");
    }
    fill(AppLogService::kMaxFileBytes + 1);
    AppLogService::logSystem("fresh");
    AppLogService::waitForWrites();

    EXPECT_EQ(QFileInfo(logPath() + u".bak"_s).size(), AppLogService::kMaxFileBytes + 1);
    const QString fresh = readAll(logPath());
    EXPECT_EQ(fresh.count(u'\n'), 1);
    EXPECT_TRUE(fresh.endsWith(u"[system] fresh\n"_s));
}

TEST_F(AppLogRotation, LinesKeepCallOrder)
{
    for (int i = 0; i < 200; ++i)
        AppLogService::add(QString::number(i), "system");
    AppLogService::waitForWrites();
    const QStringList lines = readAll(logPath()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 200);
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(lines[i].endsWith(u"] "_s + QString::number(i)));
}

TEST_F(AppLogRotation, FallsBackToDocumentsWhenDataFolderIsUnusable)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(QFileInfo(data).path());
    QFile blocker(data); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    AppLogService::logSystem("here");
    AppLogService::waitForWrites();
    EXPECT_TRUE(readAll(documentsPath() + u"/usage_events.log"_s).endsWith(u"[system] here\n"_s));
}

TEST_F(AppLogRotation, UnwritableLogIsASilentNoOp)
{
    ASSERT_TRUE(QDir().mkpath(logPath())); // a folder in the file's place: every open fails
    AppLogService::logSystem("lost");
    AppLogService::logSystem("lost too");
    AppLogService::waitForWrites();
    EXPECT_TRUE(QFileInfo(logPath()).isDir());
}

} // namespace
} // namespace orvane
