#pragma once

#include "tracking/local_ws_port.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTcpSocket;

namespace orvane {

class Clock;
class LinkConnection;
class Timer;

// The link to the browser extension: a WebSocket server on 127.0.0.1 that receives reports of the active tab
// and sends "close_tab" commands. Only extension origins on the loopback host may connect; any other HTTP
// request is answered with 404. Whatever another local program sends is bounded: a request head must arrive
// within two seconds, a message may hold at most 64 KiB, a client that breaks the protocol (an unmasked frame
// among others) is closed, and only a few connections are held at once. No other program can hold the link shut:
// when the heads under way are at their limit, a new connection closes the oldest of them, and when the clients
// are, a new extension connection closes the client idle longest (one that never reported a tab first, else the
// one whose last report is oldest).
class LocalWsServer final : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = kLocalWsPort;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr int kHeadTimeoutMs = 2000;
    static constexpr int kMaxPendingHeads = 32;
    static constexpr int kMaxClients = 16;

    struct TabReport {
        QString url;
        qint64 reportedAtMs = 0;
    };

    LocalWsServer(const Clock& clock, quint16 port, QObject* parent = nullptr);
    ~LocalWsServer() override;

    void start(); // throws std::runtime_error when the port cannot be bound
    void stop();  // closes every client, then the listening socket
    bool isListening() const;
    quint16 port() const; // the bound port while listening

    bool hasClients() const;
    std::optional<TabReport> lastTabReport() const;
    void clearLastUrl();

    // Sends the command as compact JSON to every open client; nothing without clients.
    void broadcastCommand(const QJsonObject& command);

    void setOnClientConnected(std::function<void()> callback);
    void setOnAllClientsGone(std::function<void()> callback);
    void setOnActiveTab(std::function<void(const QString& url, const std::optional<QString>& title)> callback);

private:
    struct Client {
        LinkConnection* connection;
        qint64 activeAtMs;     // when it connected, then when it last reported a tab
        bool reported = false; // has reported a tab
        bool awaitingPong = false;
    };

    void onNewTcpConnection();
    void readRequestHead(QTcpSocket* socket);
    void dropSlowHeads();
    void addClient(QTcpSocket* socket, qsizetype headBytes, const QByteArray& key);
    void closeIdlestClient();
    void onMessage(LinkConnection* connection, const QString& text);
    void removeClient(LinkConnection* connection);
    void pingClients();

    const Clock& m_clock;
    quint16 m_port;
    QTcpServer m_tcpServer;
    std::vector<Client> m_clients; // in order of connection
    std::unique_ptr<Timer> m_pingTimer;
    std::unique_ptr<Timer> m_headTimer;
    std::vector<std::pair<QTcpSocket*, qint64>> m_pendingHeads; // with the time each connection came
    std::optional<TabReport> m_lastTabReport;

    std::function<void()> m_onClientConnected;
    std::function<void()> m_onAllClientsGone;
    std::function<void(const QString&, const std::optional<QString>&)> m_onActiveTab;
};

} // namespace orvane
