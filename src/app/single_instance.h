#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace orvane {

// One running Orvane per user. The first start holds a lock file in the user's runtime folder and listens on a
// local socket beside it; a later start finds the lock held, asks the running one over the socket to bring its
// window forward, and ends. A lock left by a crashed run is taken over (the lock names a process that is gone),
// and so is the socket it left behind.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,      // this process is the one instance: it goes on starting
        HandedOver, // another instance runs and was asked to show its window: end with status 0
        NoAnswer,   // another instance holds the lock but did not answer
    };

    // folder: the per-user runtime folder (defaultFolder() in the app, a temporary one in tests).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();

    // $XDG_RUNTIME_DIR (or Qt's private fallback of mode 0700).
    static QString defaultFolder();

signals:
    // A later start asked for the window.
    void activationRequested();

private:
    void listen();
    bool askRunningInstance();

    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace orvane
