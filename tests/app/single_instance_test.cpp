#include "app/single_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

TEST(SingleInstance, SecondStartAsksTheFirstForItsWindow)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    QSignalSpy activation(&first, &SingleInstance::activationRequested);

    SingleInstance second(runtime.path());
    EXPECT_EQ(second.claim(), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(activation.wait(2000));
    EXPECT_EQ(activation.count(), 1);
}

TEST(SingleInstance, LockHeldWithoutAnAnswerIsNoHandOver)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    QLocalServer::removeServer(runtime.filePath(u"orvane-instance.socket"_s)); // the first one hangs

    SingleInstance second(runtime.path());
    EXPECT_EQ(second.claim(), SingleInstance::Claim::NoAnswer);
}

TEST(SingleInstance, LockAndSocketOfACrashedRunAreTakenOver)
{
    QTemporaryDir runtime;
    QProcess gone; // a process id that no longer runs
    gone.start(u"true"_s);
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 gonePid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const QString lockPath = runtime.filePath(u"orvane-instance.lock"_s);
    QByteArray lockText;
    {
        QLockFile held(lockPath); // the lock as this process writes it, then given the dead process's id
        ASSERT_TRUE(held.tryLock(0));
        QFile written(lockPath);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        lockText = written.readAll();
    }
    lockText = QByteArray::number(gonePid) + lockText.mid(lockText.indexOf('\n'));
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(lockText);
    lock.close();
    QFile socket(runtime.filePath(u"orvane-instance.socket"_s));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly)); // a leftover where the socket goes
    socket.close();

    SingleInstance next(runtime.path());
    ASSERT_EQ(next.claim(), SingleInstance::Claim::First);
    QSignalSpy activation(&next, &SingleInstance::activationRequested);
    SingleInstance later(runtime.path());
    EXPECT_EQ(later.claim(), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(activation.wait(2000));
}

} // namespace
} // namespace orvane
