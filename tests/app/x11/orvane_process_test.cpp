#include "program_started.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <SQLiteCpp/SQLiteCpp.h>

#include <csignal>

#include <unistd.h>
#include <map>
#include <memory>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

// How a test starts the program besides its arguments.
struct Launch {
    std::map<QString, QString> desktop = {}; // changes to the session's variables; an empty value removes one
    bool captureErrors = false;               // standard error is read by the test, else shown
    QString wrapper = {};                     // a script that runs the program, given its path and arguments
};

// The real program on the test's X display, with the test's own home and runtime folder (so that it is the one
// instance there), ended by SIGTERM as a logout would. A sanitizer build's report makes the exit status non-zero.
class OrvaneProcess : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_FALSE(programPath().isEmpty()) << "the orvane program is not built";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        ASSERT_TRUE(QDir().mkpath(runtimePath()));
        QFile::setPermissions(runtimePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        for (auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        TempHomeTest::TearDown();
    }

    static QString programPath()
    {
        return QFileInfo(QCoreApplication::applicationDirPath() + u"/../src/app/orvane"_s).canonicalFilePath();
    }
    QString runtimePath() const { return homePath() + u"/runtime"_s; }
    QString dataFolder() const { return homePath() + u"/.local/share/Orvane/Orvane"_s; }
    QString databasePath() const { return dataFolder() + u"/timetracker.db"_s; }

    // The program as a user's session starts it: on the test's X display unless `launch` changes that.
    QProcess& start(const QStringList& arguments = {}, const Launch& launch = {})
    {
        auto& process = *m_processes.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, homePath());
        env.insert(u"XDG_DATA_HOME"_s, homePath() + u"/.local/share"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, homePath() + u"/.config"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtimePath());
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"LANGUAGE"_s, u"en"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.remove(u"XDG_SESSION_TYPE"_s);
        for (const auto& [name, value] : launch.desktop) {
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(launch.captureErrors ? QProcess::SeparateChannels
                                                           : QProcess::ForwardedErrorChannel);
        // A process group of its own, as a terminal gives a command: a Ctrl-C reaches the whole group.
        process.setChildProcessModifier([] { ::setsid(); });
        if (launch.wrapper.isEmpty())
            process.start(programPath(), arguments);
        else
            process.start(launch.wrapper, QStringList{programPath()} + arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        return process;
    }

    // Waits until the process catches SIGTERM itself, so that a signal sent then can only end it cleanly.
    static bool catchesSigterm(const QProcess& process)
    {
        const QDeadlineTimer deadline(30000);
        QFile status(u"/proc/%1/status"_s.arg(process.processId()));
        while (!deadline.hasExpired() && status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1))))
                    return true;
            }
            status.close();
            QThread::msleep(2);
        }
        return false;
    }

    static void terminate(QProcess& process)
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    // Ids of the visible windows of a process (xdotool), waiting up to timeoutMs for one to show.
    static QStringList visibleWindows(const QProcess& process, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            QProcess search;
            search.start(u"xdotool"_s,
                         {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(process.processId())});
            search.waitForFinished(5000);
            const QStringList ids = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            if (!ids.isEmpty() || deadline.hasExpired())
                return ids;
            QThread::msleep(200);
        }
    }

    qint64 appEventSeconds()
    {
        SQLite::Database db(databasePath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, "SELECT COUNT(*), COALESCE(SUM(duration_seconds), 0) FROM usage_events "
                                    "WHERE category = 'app'");
        query.executeStep();
        m_appEventCount = query.getColumn(0).getInt64();
        return query.getColumn(1).getInt64();
    }
    qint64 m_appEventCount = 0;

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// An X display of the test's own (Xvfb with openbox), which the test can end under the program, as the X server
// ends under its clients at a logout.
class OwnDisplay final {
public:
    OwnDisplay()
    {
        int number = 500 + int(::getpid() % 400);
        const auto socket = [&number] { return u"/tmp/.X11-unix/X%1"_s.arg(number); };
        while (QFileInfo::exists(socket()) || QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(number)))
            ++number;
        name = u":%1"_s.arg(number);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(u"Xvfb"_s, {name, u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(socket()) && !deadline.hasExpired())
            QThread::msleep(50);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, name);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start(u"openbox"_s, QStringList{});
        m_windowManager.waitForStarted(5000);
        QThread::msleep(500);
    }
    ~OwnDisplay()
    {
        for (QProcess* process : {&m_windowManager, &m_server}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    bool isUp() { return m_server.waitForStarted(5000) && !m_server.waitForFinished(0); }
    QByteArray serverOutput() { return m_server.readAll(); }
    void end() { ::kill(pid_t(m_server.processId()), SIGTERM); }

    QString name;

private:
    QProcess m_server;
    QProcess m_windowManager;
};

TEST_F(OrvaneProcess, SigtermWritesTheOpenSegment)
{
    QProcess& orvane = start();
    ASSERT_TRUE(test::waitForStart(dataFolder()));
    QThread::sleep(5); // the window gets the focus and is tracked for a few seconds
    terminate(orvane);

    ASSERT_TRUE(QFileInfo::exists(databasePath()));
    SQLite::Database db(databasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT key, duration_seconds FROM usage_events WHERE category = 'app'");
    ASSERT_TRUE(query.executeStep()) << "no usage event was written";
    EXPECT_EQ(query.getColumn(0).getString(), "orvane");
    EXPECT_GE(query.getColumn(1).getInt(), 3);
}

// A session that ends while tracked activity can be kept neither in the database (another program holds its write
// lock) nor in the spool (a file where its folder should be): SIGTERM ends the program all the same, soon, the log
// says what was not kept, and the console that the cleanup at exit failed.
TEST_F(OrvaneProcess, SigtermWhileNothingCanBeSavedEndsAndLogsWhatWasLost)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    {
        QFile spoolBlocker(dataFolder() + u"/spool"_s);
        ASSERT_TRUE(spoolBlocker.open(QIODevice::WriteOnly));
    }
    QProcess& orvane = start();
    ASSERT_TRUE(test::waitForStart(dataFolder()));
    SQLite::Database writer(databasePath().toStdString(), SQLite::OPEN_READWRITE);
    writer.setBusyTimeout(30000);
    writer.exec("BEGIN IMMEDIATE");
    QThread::sleep(4); // the window is tracked for a few seconds

    ::kill(pid_t(orvane.processId()), SIGTERM);
    const bool ended = orvane.waitForFinished(60000);
    writer.exec("ROLLBACK");
    ASSERT_TRUE(ended) << "the program waits for an answer nobody gives";
    EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orvane.exitCode(), 0);
    QFile log(dataFolder() + u"/usage_events.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logText.contains(u"Usage events dropped at exit"_s)) << logText.toStdString();
    const QString console = QString::fromUtf8(orvane.readAllStandardOutput());
    EXPECT_TRUE(console.contains(u"❌ Cleanup failed: database is locked"_s)) << console.toStdString();
    EXPECT_FALSE(console.contains(u"Cleanup completed"_s)) << console.toStdString();
}

TEST_F(OrvaneProcess, SecondStartBringsTheRunningWindowForwardAndRecordsNothing)
{
    QProcess& first = start({u"--minimized"_s});
    ASSERT_TRUE(test::waitForStart(dataFolder()));
    ASSERT_TRUE(visibleWindows(first, 0).isEmpty()) << "--minimized showed the window";

    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second start kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(visibleWindows(first, 5000).isEmpty()) << "the running window did not come forward";
    EXPECT_TRUE(visibleWindows(second, 0).isEmpty());

    QThread::sleep(3);
    const QDateTime before = QDateTime::currentDateTime();
    terminate(first);
    const qint64 wallSeconds = before.secsTo(QDateTime::currentDateTime()) + 7;
    EXPECT_LE(appEventSeconds(), wallSeconds) << "time was recorded twice";
}

TEST_F(OrvaneProcess, CrashedRunDoesNotBlockTheNextStart)
{
    QProcess& crashed = start({u"--minimized"_s});
    ASSERT_TRUE(test::waitForStart(dataFolder()));
    ::kill(pid_t(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(5000));

    QProcess& next = start();
    ASSERT_TRUE(test::waitForStart(dataFolder(), 1)) << "the next start handed over to a dead instance";
    EXPECT_NE(next.state(), QProcess::NotRunning);
    EXPECT_FALSE(visibleWindows(next, 5000).isEmpty());
    terminate(next);
}

TEST_F(OrvaneProcess, DamagedDatabaseIsExplainedAndLeftUntouched)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
    const QByteArray junk = QByteArray("not a database\n").repeated(300);
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }

    QProcess& orvane = start();
    const QStringList windows = visibleWindows(orvane, 10000);
    ASSERT_FALSE(windows.isEmpty()) << "no message was shown";
    QThread::msleep(500);
    QProcess::execute(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, windows.last()});
    QProcess::execute(u"xdotool"_s, {u"key"_s, u"Return"_s});
    ASSERT_TRUE(orvane.waitForFinished(10000)) << "the message did not close";
    EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orvane.exitCode(), 1);

    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);

    QFile log(QFileInfo(databasePath()).absolutePath() + u"/usage_events.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logText.contains(u"SQLite database could not be opened"_s)) << logText.toStdString();
    EXPECT_FALSE(logText.contains(u"SQLite database initialized"_s));
}

TEST_F(OrvaneProcess, SigtermDuringStartUpEndsItCleanlyOnceItCan)
{
    QProcess& orvane = start();
    ASSERT_TRUE(catchesSigterm(orvane)) << "SIGTERM is not caught";
    terminate(orvane);
}

TEST_F(OrvaneProcess, SigtermClosesTheDatabaseMessage)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a database\n").repeated(300));
    }
    QProcess& orvane = start();
    ASSERT_FALSE(visibleWindows(orvane, 10000).isEmpty()) << "no message was shown";
    ::kill(pid_t(orvane.processId()), SIGTERM);
    ASSERT_TRUE(orvane.waitForFinished(15000));
    EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orvane.exitCode(), 1);
}

TEST_F(OrvaneProcess, OptionsThatOnlyPrintNeedNoDisplay)
{
    const std::map<QString, QString> noDisplay{{u"DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}}};
    const std::vector<std::pair<QString, QString>> cases{
        {u"--help"_s, u"--minimized"_s}, {u"--help-all"_s, u"-platform"_s}, {u"--version"_s, u"Orvane"_s}};
    for (const auto& [option, printed] : cases) {
        QProcess& orvane = start({option}, {.desktop = noDisplay});
        ASSERT_TRUE(orvane.waitForFinished(30000)) << option.toStdString();
        EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit) << option.toStdString();
        EXPECT_EQ(orvane.exitCode(), 0) << option.toStdString();
        EXPECT_TRUE(orvane.readAllStandardOutput().contains(printed.toUtf8())) << option.toStdString();
    }
}

TEST_F(OrvaneProcess, WithoutAnXDisplayOneLineSaysSoAndTheExitStatusIsOne)
{
    const std::vector<std::pair<QString, QString>> cases{{QString(), u"DISPLAY"_s},
                                                         {u"wayland-orvane-test"_s, u"XWayland"_s}};
    for (const auto& [waylandDisplay, mentioned] : cases) {
        QProcess& orvane = start({}, {.desktop = {{u"DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}},
                                                  {u"WAYLAND_DISPLAY"_s, waylandDisplay}},
                                      .captureErrors = true});
        ASSERT_TRUE(orvane.waitForFinished(30000));
        EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(orvane.exitCode(), 1);
        const QString errors = QString::fromUtf8(orvane.readAllStandardError());
        EXPECT_EQ(errors.count(u'\n'), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains(mentioned)) << errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dataFolder())) << "nothing is written";
}

TEST_F(OrvaneProcess, WaylandSessionStartsOnXWaylandAndSaysWhatItCannotSee)
{
    // Wayland desktops often name their platform for every Qt program.
    QProcess& orvane = start({}, {.desktop = {{u"QT_QPA_PLATFORM"_s, u"wayland"_s},
                                              {u"WAYLAND_DISPLAY"_s, u"wayland-orvane-test"_s},
                                              {u"XDG_SESSION_TYPE"_s, u"wayland"_s}},
                                  .captureErrors = true});
    ASSERT_TRUE(test::waitForStart(dataFolder())) << orvane.readAllStandardError().toStdString();
    EXPECT_FALSE(visibleWindows(orvane, 5000).isEmpty());
    terminate(orvane);
    EXPECT_TRUE(orvane.readAllStandardError().contains("native Wayland"));
}

// The virtual display of a run without one stays until the program has ended: a SIGTERM to the wrapper, or a
// Ctrl-C to its whole process group, ends the program cleanly with its segment saved.
TEST_F(OrvaneProcess, StoppingTheVirtualDisplayRunSavesTheSegment)
{
    const std::vector<std::pair<const char*, std::function<void(pid_t)>>> stops{
        {"Ctrl-C", [](pid_t wrapper) { ::kill(-wrapper, SIGINT); }},
        {"SIGTERM to the wrapper", [](pid_t wrapper) { ::kill(wrapper, SIGTERM); }}};
    for (const auto& [name, stop] : stops) {
        QProcess& run = start({}, {.desktop = {{u"DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}}},
                                   .wrapper = QStringLiteral(ORVANE_SCRIPTS_DIR "/with-xvfb")});
        const int before = test::loggedStarts(dataFolder());
        ASSERT_TRUE(test::waitForStart(dataFolder(), before)) << name;
        const qint64 savedBefore = appEventSeconds();
        QThread::sleep(5); // the window gets the focus and is tracked for a few seconds
        stop(pid_t(run.processId()));
        ASSERT_TRUE(run.waitForFinished(30000)) << name;
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(run.exitCode(), 0) << name;
        EXPECT_GT(appEventSeconds(), savedBefore) << name << ": the open segment was lost";
    }
}

// The X server ends as the exit is asked for (a logout sends SIGTERM while the display goes): whichever comes
// first, the program ends without a crash and with its open segment saved.
TEST_F(OrvaneProcess, DisplayEndingAtExitStillSavesTheSegmentWithoutACrash)
{
    struct Case {
        const char* name;
        bool displayFirst;
        int gapMs;
    };
    for (const Case& order : {Case{"display, then signal", true, 0}, Case{"signal, then display", false, 0},
                              Case{"signal, display 300 ms later", false, 300}}) {
        OwnDisplay display;
        ASSERT_TRUE(display.isUp()) << order.name << display.serverOutput().toStdString();
        const int before = test::loggedStarts(dataFolder());
        QProcess& orvane = start({}, {.desktop = {{u"DISPLAY"_s, display.name}}, .captureErrors = true});
        ASSERT_TRUE(test::waitForStart(dataFolder(), before)) << order.name;
        const qint64 savedBefore = before > 0 ? appEventSeconds() : 0;
        QThread::sleep(4); // the window gets the focus and is tracked for a few seconds
        const auto signal = [&orvane] { ::kill(pid_t(orvane.processId()), SIGTERM); };
        order.displayFirst ? display.end() : signal();
        QThread::msleep(order.gapMs);
        order.displayFirst ? signal() : display.end();

        ASSERT_TRUE(orvane.waitForFinished(30000)) << order.name;
        const QString errors = QString::fromUtf8(orvane.readAllStandardError());
        EXPECT_EQ(orvane.exitStatus(), QProcess::NormalExit) << order.name << "\n" << errors.toStdString();
        if (order.displayFirst) // the display's loss alone ends the program with status 1
            EXPECT_TRUE(orvane.exitCode() == 0 || orvane.exitCode() == 1) << order.name << "\n" << errors.toStdString();
        else
            EXPECT_EQ(orvane.exitCode(), 0) << order.name << "\n" << errors.toStdString();
        EXPECT_FALSE(errors.contains(u"Sanitizer"_s) || errors.contains(u"runtime error"_s)) << errors.toStdString();
        EXPECT_GT(appEventSeconds(), savedBefore) << order.name << ": the open segment was lost";
    }
}

} // namespace
} // namespace orvane
