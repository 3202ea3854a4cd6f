#include "program_started.h"
#include "support/test_environment.h"
#include "support/xdotool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::xdotool;

// The window's place and size as the X server has it.
QRect geometryOf(const QString& window)
{
    QRect box;
    for (const QString& line : xdotool({u"getwindowgeometry"_s, u"--shell"_s, window}).split(u'\n')) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith(u"X="_s))
            box.moveLeft(value.toInt());
        else if (line.startsWith(u"Y="_s))
            box.moveTop(value.toInt());
        else if (line.startsWith(u"WIDTH="_s))
            box.setWidth(value.toInt());
        else if (line.startsWith(u"HEIGHT="_s))
            box.setHeight(value.toInt());
    }
    return box;
}

// A real pointer drag from one screen point to another, in small steps as a hand would.
void drag(QPoint from, QPoint to)
{
    xdotool({u"mousemove"_s, QString::number(from.x()), QString::number(from.y())});
    QThread::msleep(200);
    xdotool({u"mousedown"_s, u"1"_s});
    QThread::msleep(200);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + (to - from) * step / 10;
        xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(30);
    }
    xdotool({u"mouseup"_s, u"1"_s});
    QThread::msleep(500);
}

// The real program, frameless on the test's X display: its title bar moves it and its edges resize it.
class WindowFrame : public test::TempHomeTest {};

TEST_F(WindowFrame, TitleBarMovesAndEdgesResizeTheFramelessWindow)
{
    const QString program =
        QFileInfo(QCoreApplication::applicationDirPath() + u"/../src/app/orvane"_s).canonicalFilePath();
    ASSERT_FALSE(program.isEmpty()) << "the orvane program is not built";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));

    QProcess orvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, homePath());
    env.insert(u"XDG_DATA_HOME"_s, homePath() + u"/.local/share"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, homePath() + u"/.config"_s);
    // Its own runtime folder: a program running elsewhere on the machine (another test run) is not handed the start.
    const QString runtime = homePath() + u"/runtime"_s;
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    orvane.setProcessEnvironment(env);
    orvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    orvane.start(program, {});
    ASSERT_TRUE(orvane.waitForStarted(10000));

    QString window;
    for (int i = 0; i < 50 && window.isEmpty(); ++i) {
        window = xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(orvane.processId())})
                     .section(u'\n', 0, 0);
        QThread::msleep(200);
    }
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(test::waitForStart(homePath() + u"/.local/share/Orvane/Orvane"_s)); // start-up fills the window
    const QRect start = geometryOf(window);
    ASSERT_GE(start.width(), 1000);

    // The drag area of the title bar, left of the middle, 20 pixels down.
    drag(start.topLeft() + QPoint(300, 20), start.topLeft() + QPoint(380, 70));
    const QRect moved = geometryOf(window);
    EXPECT_EQ(moved.size(), start.size());
    EXPECT_NEAR(moved.left() - start.left(), 80, 10);
    EXPECT_NEAR(moved.top() - start.top(), 50, 10);

    // The right edge, 2 pixels in, halfway down.
    const QPoint edge(moved.right() - 1, moved.top() + moved.height() / 2);
    drag(edge, edge + QPoint(120, 0));
    const QRect wider = geometryOf(window);
    EXPECT_NEAR(wider.width() - moved.width(), 120, 10);
    EXPECT_EQ(wider.height(), moved.height());

    // Not below the minimum size: a corner dragged far in stops at 1000 × 700.
    const QPoint corner = wider.bottomRight() - QPoint(1, 1);
    drag(corner, corner - QPoint(600, 600));
    const QRect smallest = geometryOf(window);
    EXPECT_EQ(smallest.size(), QSize(1000, 700));

    ::kill(pid_t(orvane.processId()), SIGTERM);
    ASSERT_TRUE(orvane.waitForFinished(15000));
}

} // namespace
} // namespace orvane
