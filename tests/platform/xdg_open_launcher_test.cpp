#include "platform/x11/xdg_open_launcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A stand-in for xdg-open: writes the argument it was given, then does what the case says.
QString fakeXdgOpen(const QTemporaryDir& dir, const QString& body)
{
    const QString path = dir.filePath(u"xdg-open"_s);
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + dir.filePath(u"asked"_s) + "'\n" + body + "\n").toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

std::optional<bool> launch(XdgOpenLauncher& launcher, const QString& address)
{
    std::optional<bool> answer;
    int answers = 0;
    launcher.launch(address, [&](bool opened) {
        answer = opened;
        ++answers;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
    EXPECT_EQ(answers, 1);
    return answer;
}

// xdg-open starts, finds no method to open the address and exits with 3: the address was not opened, although the
// helper started. Only an exit with 0, or a helper still running the handler it found, counts as opened.
TEST(XdgOpenLauncher, JudgesByTheHelpersExitStatus)
{
    struct Case {
        const char* name;
        const char* body;
        bool opened;
    };
    const Case cases[] = {
        {"opened", "exit 0", true},
        {"no method available", "exit 3", false},
        {"no handler for the type", "exit 4", false},
        {"killed", "kill -9 $$", false},
        {"still running the browser", "exec sleep 30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        XdgOpenLauncher launcher(fakeXdgOpen(dir, QString::fromUtf8(c.body)), std::chrono::milliseconds(500));
        EXPECT_EQ(launch(launcher, u"https://example.com/a b?x=1;rm -rf ~"_s), c.opened);
        QFile asked(dir.filePath(u"asked"_s));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(asked.readAll()), u"https://example.com/a b?x=1;rm -rf ~"_s); // one argument, no shell
    }
}

TEST(XdgOpenLauncher, AMissingHelperOpensNothing)
{
    QTemporaryDir dir;
    XdgOpenLauncher launcher(dir.filePath(u"no-such-xdg-open"_s));
    EXPECT_EQ(launch(launcher, u"https://example.com/"_s), false);
}

} // namespace
} // namespace orvane
