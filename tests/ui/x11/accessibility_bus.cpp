#include "accessibility_bus.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace orvane::test {

namespace {
constexpr const char* kOnBus = "ORVANE_TEST_ON_ACCESSIBILITY_BUS";
constexpr QStringView kAccessible = u"org.a11y.atspi.Accessible";
constexpr QStringView kReaderConnection = u"orvane-test-reader";
FocusEventRecorder* recording = nullptr;

QString accessibilityBusAddress()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s));
    return reply.arguments().value(0).toString();
}

// An AT-SPI object reference, (so): a bus name and an object path.
struct Reference {
    QString name;
    QDBusObjectPath path;
};

Reference readReference(const QDBusArgument& argument)
{
    Reference reference;
    argument.beginStructure();
    argument >> reference.name >> reference.path;
    argument.endStructure();
    return reference;
}
} // namespace

bool runsOnAccessibilityBus()
{
    if (qEnvironmentVariableIsSet(kOnBus)) {
        const bool active = QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000);
        EXPECT_TRUE(active) << "Qt did not connect to the accessibility bus";
        return active;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        ADD_FAILURE() << "needs an X display (scripts/with-xvfb)";
        return false;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOnBus), u"1"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s); // the bus is the X11 platform's
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(ORVANE_SCRIPTS_DIR "/with-a11y-bus"),
              {QCoreApplication::applicationFilePath(),
               u"--gtest_filter="_s + QString::fromUtf8(test->test_suite_name()) + u"."_s + QString::fromUtf8(test->name())});
    const bool ended = run.waitForFinished(100000);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    const QByteArray output = run.readAll();
    const bool passed = ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0
                        && output.contains("[  PASSED  ] 1 test."); // the filter found the test
    EXPECT_TRUE(passed) << "the run on the accessibility bus failed:\n" << output.toStdString();
    return false;
}

QAccessibleInterface* nodeFromTheApplication(const QObject* target)
{
    QList<QAccessibleInterface*> queue{QAccessible::queryAccessibleInterface(qApp)};
    while (!queue.isEmpty()) {
        QAccessibleInterface* node = queue.takeFirst();
        if (node->object() == target)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i))
                queue.append(child);
    }
    return nullptr;
}

BusReader::BusReader() : m_bus(QDBusConnection::connectToBus(accessibilityBusAddress(), kReaderConnection.toString()))
{
    // The program is the one application the registry lists on this private bus, once it has said it is there.
    const QDBusMessage applications = QDBusMessage::createMethodCall(
        u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s, kAccessible.toString(), u"GetChildren"_s);
    std::ignore = QTest::qWaitFor([&] { // isConnected() tells
        const std::optional<QDBusMessage> listed = ask(applications);
        if (!listed || listed->arguments().isEmpty())
            return false;
        const auto list = listed->arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd())
            m_program = readReference(list).name;
        list.endArray();
        return !m_program.isEmpty();
    }, 20000);
}

BusReader::~BusReader()
{
    delete m_showing;
    QDBusConnection::disconnectFromBus(kReaderConnection.toString());
}

std::optional<QDBusMessage> BusReader::ask(QDBusMessage request)
{
    QDBusPendingCall call = m_bus.asyncCall(request);
    if (!QTest::qWaitFor([&call] { return call.isFinished(); }, 20000))
        return std::nullopt;
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

QDBusMessage BusReader::request(QObject& target, const QString& interface, const QString& method) const
{
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&target));
    return QDBusMessage::createMethodCall(m_program, u"/org/a11y/atspi/accessible/"_s + QString::number(id), interface,
                                          method);
}

std::optional<int> BusReader::childCount(QObject& target)
{
    QDBusMessage get = request(target, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << kAccessible.toString() << u"ChildCount"_s;
    const std::optional<QDBusMessage> reply = ask(get);
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    return reply->arguments().first().value<QDBusVariant>().variant().toInt();
}

std::optional<QString> BusReader::childPath(QObject& target, int index)
{
    QDBusMessage get = request(target, kAccessible.toString(), u"GetChildAtIndex"_s);
    get << index;
    const std::optional<QDBusMessage> reply = ask(get);
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    return readReference(reply->arguments().first().value<QDBusArgument>()).path.path();
}

std::optional<bool> BusReader::isShowing(QObject& target)
{
    const std::optional<QDBusMessage> reply = ask(request(target, kAccessible.toString(), u"GetState"_s));
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    // Two words of state bits; showing and visible are in the first.
    constexpr quint32 kShowing = 1u << 25;
    constexpr quint32 kVisible = 1u << 30;
    QList<quint32> words;
    reply->arguments().first().value<QDBusArgument>() >> words;
    if (words.isEmpty())
        return std::nullopt;
    return (words.first() & (kShowing | kVisible)) == (kShowing | kVisible);
}

std::optional<QVariant> BusReader::property(const QString& path, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(m_program, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << kAccessible.toString() << name;
    const std::optional<QDBusMessage> reply = ask(get);
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    return reply->arguments().first().value<QDBusVariant>().variant();
}

bool BusReader::listenForShowing()
{
    if (!m_showing) {
        m_showing = new ShowingHeard;
        m_bus.connect(m_program, QString(), u"org.a11y.atspi.Event.Object"_s, u"StateChanged"_s, m_showing,
                      SLOT(stateChanged(QDBusMessage)));
        QDBusMessage registration = QDBusMessage::createMethodCall(
            u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/registry"_s, u"org.a11y.atspi.Registry"_s, u"RegisterEvent"_s);
        registration << u"object:state-changed:showing"_s;
        if (!ask(registration))
            return false;
    }
    // The program learns of the listener from the registry, a while later: a node of its own shown until it is heard.
    QWidget probe;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&probe);
    const QString path = u"/org/a11y/atspi/accessible/"_s + QString::number(QAccessible::uniqueId(node));
    const bool heard = QTest::qWaitFor([&] {
        QAccessibleEvent shown(&probe, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        return m_showing->paths.contains(path);
    }, 20000);
    m_showing->paths.clear();
    return heard;
}

QStringList BusReader::messagesSaid()
{
    QStringList said;
    for (const QString& path : std::as_const(m_showing->paths)) {
        const std::optional<QDBusMessage> role =
            ask(QDBusMessage::createMethodCall(m_program, path, kAccessible.toString(), u"GetRoleName"_s));
        if (!role || role->arguments().value(0).toString() != u"notification"_s)
            continue;
        said << property(path, u"Name"_s).value_or(QVariant()).toString();
    }
    return said;
}

void ShowingHeard::stateChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.value(0).toString() == u"showing"_s && arguments.value(1).toInt() == 1)
        paths << message.path();
}

FocusEventRecorder::FocusEventRecorder() : m_previous(QAccessible::installUpdateHandler(&FocusEventRecorder::record))
{
    recording = this;
}

FocusEventRecorder::~FocusEventRecorder()
{
    QAccessible::installUpdateHandler(m_previous);
    recording = nullptr;
}

void FocusEventRecorder::record(QAccessibleEvent* event)
{
    if (recording && event->type() == QAccessible::Focus)
        if (QAccessibleInterface* node = event->accessibleInterface())
            recording->focused << node->text(QAccessible::Name);
}

} // namespace orvane::test
