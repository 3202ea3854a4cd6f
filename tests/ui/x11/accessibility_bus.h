#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;

namespace orvane::test {

// Lets the current test run as on a desktop with a screen reader connected, where Qt builds a widget's accessible
// node as soon as the widget is made or changed, not only when asked. In the test's process it runs the test again
// in a process of its own, on the X display, under scripts/with-a11y-bus, expects that run to pass and returns false:
// the test stops there. In that process it waits until Qt describes the program on the bus and returns true.
//
//     if (!test::runsOnAccessibilityBus())
//         return;
bool runsOnAccessibilityBus();

// The node of `target` as a screen reader finds it: down from the application's node. Null where that walk does
// not reach it.
QAccessibleInterface* nodeFromTheApplication(const QObject* target);

// A screen reader on the bus: asks the program about its nodes over D-Bus, one request at a time, as an AT-SPI
// client does; the program answers from its event loop, which runs while an answer is awaited. Made once
// runsOnAccessibilityBus() has returned true.
class BusReader final {
public:
    BusReader();
    ~BusReader();
    BusReader(const BusReader&) = delete;
    BusReader& operator=(const BusReader&) = delete;

    bool isConnected() const { return !m_program.isEmpty(); }
    // The number of children the node of `target` tells; nullopt without an answer.
    std::optional<int> childCount(QObject& target);
    // The object path of the node's child at `index` (kNoNode for none); nullopt without an answer.
    std::optional<QString> childPath(QObject& target, int index);
    // Whether the node of `target` says it is showing and visible (on screen); nullopt without an answer.
    std::optional<bool> isShowing(QObject& target);

    static constexpr const char16_t* kNoNode = u"/org/a11y/atspi/null";

    // From now on hears the nodes the program tells as showing, as a reader that listens for them does (the program
    // sends such events only once a reader has asked for them). False where the program is not heard.
    bool listenForShowing();
    // What a reader says of the messages told since: the name of each node told as showing that is a notification
    // (a reader says those wherever the keys are), in order.
    QStringList messagesSaid();

private:
    std::optional<QDBusMessage> ask(QDBusMessage request);
    QDBusMessage request(QObject& target, const QString& interface, const QString& method) const;
    std::optional<QVariant> property(const QString& path, const QString& name);

    QDBusConnection m_bus;
    QString m_program; // the program's name on the bus
    class ShowingHeard* m_showing = nullptr;
};

// The object paths of the nodes the program tells as showing, one after another.
class ShowingHeard final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QStringList paths;

public slots:
    void stateChanged(const QDBusMessage& message);
};

// What a screen reader is told of as focused while it lives, one after another: the names of the nodes of the focus
// events the program sends (which then go to it, not to the bus). Made once runsOnAccessibilityBus() has returned
// true: only then does the program send them.
class FocusEventRecorder final {
public:
    FocusEventRecorder();
    ~FocusEventRecorder();
    FocusEventRecorder(const FocusEventRecorder&) = delete;
    FocusEventRecorder& operator=(const FocusEventRecorder&) = delete;

    QStringList focused;

private:
    static void record(QAccessibleEvent* event);
    void (*m_previous)(QAccessibleEvent*);
};

} // namespace orvane::test
