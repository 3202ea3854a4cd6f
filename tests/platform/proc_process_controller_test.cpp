#include "platform/x11/proc_process_controller.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Real processes under names of their own: copies of `sleep`, since /proc/<pid>/exe of a symlink resolves to its
// target. Names carry this test's pid so that parallel runs never close each other's children.
class ProcProcessControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void TearDown() override
    {
        for (auto& process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    QString copySleep(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(QFile::copy(u"/bin/sleep"_s, path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        return path;
    }

    QProcess& start(const QString& path)
    {
        auto& process = *m_processes.emplace_back(std::make_unique<QProcess>());
        process.start(path, {u"60"_s});
        EXPECT_TRUE(process.waitForStarted());
        return process;
    }

    static bool endedBySignal(QProcess& process)
    {
        return process.waitForFinished(5000) && process.exitStatus() == QProcess::CrashExit;
    }

    static QString unique(const char* name)
    {
        return QString::fromLatin1(name) + QString::number(QCoreApplication::applicationPid());
    }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(ProcProcessControllerTest, TerminatesEveryProcessOfTheNameOnly)
{
    const QString name = unique("orvane-sleeper-");
    const QString target = copySleep(name);
    QProcess& first = start(target);
    QProcess& second = start(target);
    QProcess& bystander = start(copySleep(unique("orvane-bystander-")));

    ProcProcessController controller;
    EXPECT_EQ(controller.closeApplication(u"  "_s + name.toUpper() + u".exe "_s), 2);

    EXPECT_TRUE(endedBySignal(first));
    EXPECT_TRUE(endedBySignal(second));
    EXPECT_EQ(bystander.state(), QProcess::Running);
}

TEST_F(ProcProcessControllerTest, FindsAProcessWhoseBinaryWasReplaced)
{
    const QString path = copySleep(unique("orvane-upgraded-"));
    QProcess& process = start(path);
    ASSERT_TRUE(QFile::remove(path)); // /proc/<pid>/exe now reads "<path> (deleted)"

    EXPECT_EQ(ProcProcessController().closeApplication(QFileInfo(path).fileName()), 1);
    EXPECT_TRUE(endedBySignal(process));
}

TEST_F(ProcProcessControllerTest, NamesThatMatchNothingCloseNothing)
{
    QProcess& process = start(copySleep(unique("orvane-untouched-")));
    ProcProcessController controller;
    for (const QString& name : {QString(), u"   "_s, u".exe"_s, unique("orvane-untouched-").chopped(1)})
        EXPECT_EQ(controller.closeApplication(name), 0) << name.toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
}

} // namespace
} // namespace orvane
