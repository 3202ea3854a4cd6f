#include "support/test_environment.h"

#include "core/app_log_service.h"
#include "core/spawn.h"
#include "support/event_waits.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace orvane::test {

namespace {

void pointHomeAt(const QString& home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + u"/.config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", (home + u"/.local/share"_s).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + u"/.cache"_s).toUtf8());
    qputenv("XDG_STATE_HOME", (home + u"/.local/state"_s).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home + u"/Documents"_s).toUtf8());
    QDir().mkpath(home + u"/Documents"_s);
    QStandardPaths::setTestModeEnabled(true);
    // QSettings caches its user folder for the whole process; point it at this home.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace

void isolateHome()
{
    // Lives for the process and is removed when it exits: what a run writes there (an export of a year is a few
    // hundred megabytes) must not pile up in the temporary folder.
    static QTemporaryDir processHome(QDir::tempPath() + u"/orvane-test-XXXXXX"_s);
    pointHomeAt(processHome.path());
}

namespace {
int spawnedAtTestStart = 0; // tasks an earlier test left waiting are not this test's to wait for
}

void waitForSpawnedTasks(int timeoutMs)
{
    if (!SpawnedSince(spawnedAtTestStart).ended(timeoutMs))
        ADD_FAILURE() << runningSpawnedTasks() - spawnedAtTestStart << " spawned task(s) still running after "
                      << timeoutMs << " ms";
}

void TempHomeTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/orvane-test-XXXXXX"_s);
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

QStringList TempHomeTest::logLines(const QString& needle)
{
    AppLogService::waitForWrites();
    QFile file(AppLogService::currentLogPath());
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.contains(needle))
            lines.append(line);
    }
    return lines;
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
