#include "platform/dbus/dbus_system_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A notification service on a private bus that keeps what it is sent.
class NotificationListener final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList capabilities;
    QList<QStringList> received; // summary, body, first action

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(appName) Q_UNUSED(replacesId) Q_UNUSED(icon) Q_UNUSED(hints) Q_UNUSED(timeout)
        received.append({summary, body, actions.value(0)});
        return static_cast<uint>(received.size());
    }
};

class DbusNotifier : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        m_daemon.start(daemon, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        ASSERT_TRUE(m_daemon.waitForStarted());
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        bus.emplace(QDBusConnection::connectToBus(address, u"orvane-test-bus"_s));
        ASSERT_TRUE(bus->isConnected());
    }
    void TearDown() override
    {
        if (bus)
            QDBusConnection::disconnectFromBus(u"orvane-test-bus"_s);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    void listen()
    {
        ASSERT_TRUE(bus->registerObject(u"/org/freedesktop/Notifications"_s, &listener, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus->registerService(u"org.freedesktop.Notifications"_s));
    }

    std::optional<QDBusConnection> bus;
    NotificationListener listener;

private:
    QProcess m_daemon;
};

TEST_F(DbusNotifier, ShowsOnTheNotificationService)
{
    listen();
    DbusSystemNotifier notifier(*bus);
    notifier.initialize({});
    notifier.show(2, u"目标达成！"_s, u"\"<b>Focus</b>\" done"_s);
    ASSERT_EQ(listener.received.size(), 1);
    EXPECT_EQ(listener.received[0][0], u"目标达成！"_s);
    EXPECT_EQ(listener.received[0][1], u"\"<b>Focus</b>\" done"_s);
    EXPECT_EQ(listener.received[0][2], u"default"_s);
}

TEST_F(DbusNotifier, BodyIsEscapedForAServiceThatReadsMarkup)
{
    listener.capabilities = {u"body"_s, u"body-markup"_s};
    listen();
    DbusSystemNotifier notifier(*bus);
    notifier.initialize({});
    notifier.show(2, u"T"_s, u"<a href=\"x\">a & b</a>"_s);
    ASSERT_EQ(listener.received.size(), 1);
    EXPECT_EQ(listener.received[0][1], u"&lt;a href=&quot;x&quot;&gt;a &amp; b&lt;/a&gt;"_s);
}

TEST_F(DbusNotifier, WithoutAServiceInitialisationFails)
{
    DbusSystemNotifier notifier(*bus);
    EXPECT_THROW(notifier.initialize({}), std::runtime_error);
}

} // namespace
} // namespace orvane

#include "dbus_system_notifier_test.moc"
