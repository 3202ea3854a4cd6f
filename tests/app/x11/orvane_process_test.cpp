#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <SQLiteCpp/SQLiteCpp.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// The real program on the test's X display: started, left tracking its own window, then ended by SIGTERM as a
// logout would. The last open segment must be in the database afterwards.
class OrvaneProcess : public test::TempHomeTest {
protected:
    static QString programPath()
    {
        return QFileInfo(QCoreApplication::applicationDirPath() + u"/../src/app/orvane"_s)
            .canonicalFilePath();
    }
};

TEST_F(OrvaneProcess, SigtermWritesTheOpenSegment)
{
    ASSERT_FALSE(programPath().isEmpty()) << "the orvane program is not built";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));

    QProcess orvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, homePath());
    env.insert(u"XDG_DATA_HOME"_s, homePath() + u"/.local/share"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, homePath() + u"/.config"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    orvane.setProcessEnvironment(env);
    orvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    orvane.start(programPath(), {});
    ASSERT_TRUE(orvane.waitForStarted(10000));

    QThread::sleep(6); // the window comes up, gets the focus and is tracked for a few seconds
    ::kill(pid_t(orvane.processId()), SIGTERM);
    ASSERT_TRUE(orvane.waitForFinished(15000));
    EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orvane.exitCode(), 0);

    const QString database = homePath() + u"/.local/share/Orvane/Orvane/timetracker.db"_s;
    ASSERT_TRUE(QFileInfo::exists(database));
    SQLite::Database db(database.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT key, duration_seconds FROM usage_events WHERE category = 'app'");
    ASSERT_TRUE(query.executeStep()) << "no usage event was written";
    EXPECT_EQ(query.getColumn(0).getString(), "orvane");
    EXPECT_GE(query.getColumn(1).getInt(), 3);
}

} // namespace
} // namespace orvane
