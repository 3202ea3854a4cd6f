#include "app/single_instance.h"

#include "core/app_log_service.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView kActivate = "activate\n";
constexpr int kAnswerWaitMs = 5000; // the running one may still be opening its database

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_socketPath(QDir(folder).filePath(u"orvane-instance.socket"_s))
    , m_lock(QDir(folder).filePath(u"orvane-instance.lock"_s))
{
    m_lock.setStaleLockTime(0); // held for as long as the instance runs: only a dead owner makes it stale
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_lock.tryLock(0)) {
        listen();
        return Claim::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // The folder cannot hold the lock: run rather than refuse to start.
        AppLogService::logSystem(u"Single-instance lock unavailable, starting anyway"_s,
                                 {{u"error"_s, int(m_lock.error())}});
        return Claim::First;
    }
    if (askRunningInstance()) {
        AppLogService::logSystem(u"Orvane is already running, its window was asked to show"_s);
        return Claim::HandedOver;
    }
    AppLogService::logSystem(u"Orvane is already running but did not answer"_s);
    return Claim::NoAnswer;
}

void SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath); // left by a run that crashed
    if (!m_server->listen(m_socketPath)) {
        AppLogService::logSystem(u"Single-instance socket failed to listen"_s,
                                 {{u"error"_s, m_server->errorString()}});
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains(kActivate))
                    emit activationRequested();
            });
        }
    });
}

bool SingleInstance::askRunningInstance()
{
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(kActivate.data(), kActivate.size());
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            if (sent)
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace orvane
