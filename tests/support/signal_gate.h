#pragma once

#include <QCoreApplication>
#include <QObject>

namespace orvane::test {

// Holds a coroutine at `co_await qCoro(&gate, &SignalGate::opened)` until the test opens the gate. An awaited
// signal resumes its coroutine through the event loop, hence the processEvents().
class SignalGate final : public QObject {
    Q_OBJECT
public:
    void open()
    {
        emit opened();
        QCoreApplication::processEvents();
    }

signals:
    void opened();
};

} // namespace orvane::test
