#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace orvane {

// Turns SIGTERM and SIGINT into a Qt signal on the event loop (self-pipe), so that a logout or `kill` runs the
// clean exit of the tray's exit item, in its form that asks nobody. One instance per process.
class UnixSignalWatcher final : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGINT from now on, before the application object exists; a signal caught before the
    // watcher is built is kept and delivered by it. The constructor calls it too.
    static void catchSignals();

    explicit UnixSignalWatcher(QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

    // Whether exitRequested has been emitted: start-up asks once the one who ends the program is there.
    bool exitWasRequested() const { return m_exitRequested; }
    // Whether SIGTERM or SIGINT has arrived, also one the event loop has not read yet.
    static bool signalReceived();

signals:
    void exitRequested(int signalNumber);

private:
    void readSignal();

    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_exitRequested = false;
};

} // namespace orvane
