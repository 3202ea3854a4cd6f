#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace orvane {

// Turns SIGTERM and SIGINT into a Qt signal on the event loop (self-pipe), so that a logout or `kill` runs the
// same clean exit as the tray's exit item. One instance per process.
class UnixSignalWatcher final : public QObject {
    Q_OBJECT
public:
    explicit UnixSignalWatcher(QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

signals:
    void exitRequested(int signalNumber);

private:
    void readSignal();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace orvane
