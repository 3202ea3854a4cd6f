#include "app/main_window.h"
#include "app/unix_signal_watcher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace orvane {
namespace {

TEST(MainWindowClose, HidesToTrayAndKeepsRunning)
{
    MainWindow window;
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());

    window.showFromTray();
    EXPECT_TRUE(window.isVisible());
}

TEST(MainWindowClose, WithoutTrayMinimisesInsteadOfHiding)
{
    MainWindow window;
    window.setTrayAvailable(false);
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}

TEST(MainWindowClose, ClosesOnceExiting)
{
    MainWindow window;
    window.show();
    window.setExiting();
    EXPECT_TRUE(window.close());
}

TEST(UnixSignalWatcher, DeliversTermAndIntOnTheEventLoop)
{
    UnixSignalWatcher watcher;
    QSignalSpy spy(&watcher, &UnixSignalWatcher::exitRequested);
    ::raise(SIGTERM);
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), SIGTERM);
    ::raise(SIGINT);
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), SIGINT);
}

TEST(UnixSignalWatcher, SignalCaughtBeforeTheWatcherExistsIsDeliveredByIt)
{
    UnixSignalWatcher::catchSignals();
    ::raise(SIGTERM); // start-up has not built the watcher yet
    UnixSignalWatcher watcher;
    EXPECT_FALSE(watcher.exitWasRequested());
    QSignalSpy spy(&watcher, &UnixSignalWatcher::exitRequested);
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), SIGTERM);
    EXPECT_TRUE(watcher.exitWasRequested());
}

} // namespace
} // namespace orvane
