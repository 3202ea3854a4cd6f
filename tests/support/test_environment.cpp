#include "support/test_environment.h"

#include "core/app_log_service.h"
#include "core/spawn.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace orvane::test {

namespace {

QTemporaryDir* processHome = nullptr;

void pointHomeAt(const QString& home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home + QStringLiteral("/Documents")).toUtf8());
    QDir().mkpath(home + QStringLiteral("/Documents"));
    QStandardPaths::setTestModeEnabled(true);
    // QSettings caches its user folder for the whole process; point it at this home.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace

void isolateHome()
{
    if (!processHome)
        processHome = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/orvane-test-XXXXXX")); // lives for the process
    pointHomeAt(processHome->path());
}

namespace {
int spawnedAtTestStart = 0; // tasks an earlier test left waiting are not this test's to wait for
}

void waitForSpawnedTasks(int timeoutMs)
{
    QTest::qWaitFor([] { return runningSpawnedTasks() <= spawnedAtTestStart; }, timeoutMs);
}

void TempHomeTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvane-test-XXXXXX"));
    ASSERT_TRUE(m_home->isValid());
    pointHomeAt(m_home->path());
    AppLogService::resetLocation();
    spawnedAtTestStart = runningSpawnedTasks();
}

void TempHomeTest::TearDown()
{
    AppLogService::resetLocation();
    isolateHome();
    m_home.reset();
}

QString TempHomeTest::homePath() const
{
    return m_home->path();
}

QString TempHomeTest::dataPath() const
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}

QString TempHomeTest::documentsPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace orvane::test
