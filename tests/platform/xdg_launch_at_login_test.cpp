#include "platform/x11/xdg_launch_at_login.h"

#include "platform/x11/desktop_entry.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using XdgLaunchAtLoginTest = test::TempHomeTest;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

TEST_F(XdgLaunchAtLoginTest, WritesAQuotedExecLineForAnAwkwardPath)
{
    const QString exe = homePath() + u"/My \"Best\" Apps/orvane"_s;
    XdgLaunchAtLogin launch(exe);
    launch.enable();

    EXPECT_EQ(XdgLaunchAtLogin::filePath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart/orvane.desktop"_s);
    const QByteArray text = readFile(XdgLaunchAtLogin::filePath());
    EXPECT_TRUE(text.contains("\nExec=\"" + homePath().toUtf8() + "/My \\\\\"Best\\\\\" Apps/orvane\" --minimized\n"))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\nName=Orvane\n"));

    const auto entry = DesktopEntry::load(XdgLaunchAtLogin::filePath());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->execArguments(), (QStringList{exe, u"--minimized"_s}));
}

TEST_F(XdgLaunchAtLoginTest, EnableAndDisableSwitchIsEnabled)
{
    XdgLaunchAtLogin launch(u"/opt/Orvane/orvane"_s);
    EXPECT_FALSE(launch.isEnabled());
    launch.enable();
    EXPECT_TRUE(launch.isEnabled());
    launch.enable(); // again: still one valid entry
    EXPECT_TRUE(launch.isEnabled());
    launch.disable();
    EXPECT_FALSE(QFile::exists(XdgLaunchAtLogin::filePath()));
    EXPECT_FALSE(launch.isEnabled());
    EXPECT_NO_THROW(launch.disable());
}

TEST_F(XdgLaunchAtLoginTest, AnEntryTheDesktopSwitchedOffOrForAnotherPathIsNotEnabled)
{
    XdgLaunchAtLogin launch(u"/opt/Orvane/orvane"_s);
    launch.enable();
    const QByteArray written = readFile(XdgLaunchAtLogin::filePath());

    EXPECT_FALSE(XdgLaunchAtLogin(u"/moved/elsewhere/orvane"_s).isEnabled());

    writeFile(XdgLaunchAtLogin::filePath(),
              QByteArray(written).replace("Autostart-enabled=true", "Autostart-enabled=false"));
    EXPECT_FALSE(launch.isEnabled());
    writeFile(XdgLaunchAtLogin::filePath(), written + "Hidden=true\n");
    EXPECT_FALSE(launch.isEnabled());

    launch.enable(); // enabling again repairs it
    EXPECT_TRUE(launch.isEnabled());
}

TEST_F(XdgLaunchAtLoginTest, FailuresReachTheCaller)
{
    XdgLaunchAtLogin unknownPath{QString()};
    EXPECT_THROW(unknownPath.enable(), std::runtime_error);
    EXPECT_FALSE(unknownPath.isEnabled());

    // A file where the autostart folder belongs: nothing can be written there.
    const QString folder = QFileInfo(XdgLaunchAtLogin::filePath()).absolutePath();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    writeFile(folder, "not a folder");
    EXPECT_THROW(XdgLaunchAtLogin(u"/opt/Orvane/orvane"_s).enable(), std::runtime_error);
}

} // namespace
} // namespace orvane
