#pragma once

#include "tracking/local_ws_port.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QWebSocketServer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTcpSocket;
class QWebSocket;

namespace orvane {

class Clock;
class Timer;

// The link to the browser extension: a WebSocket server on 127.0.0.1 that receives reports of the active tab
// and sends "close_tab" commands. Only extension origins on the loopback host may connect; any other HTTP
// request is answered with 404. Whatever another local program sends is bounded: a request head must arrive
// within a few seconds, a message may hold at most 64 KiB, and only a few connections are held at once.
class LocalWsServer final : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = kLocalWsPort;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr int kHeadTimeoutMs = 5000;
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
    void onNewTcpConnection();
    void readRequestHead(QTcpSocket* socket);
    void dropSlowHeads();
    void onNewWebSocket();
    void onMessage(const QString& text);
    void removeClient(QWebSocket* client);
    void pingClients();

    const Clock& m_clock;
    quint16 m_port;
    QTcpServer m_tcpServer;
    QWebSocketServer m_webSocketServer;
    std::vector<QWebSocket*> m_clients;
    std::vector<QWebSocket*> m_awaitingPong;
    std::unique_ptr<Timer> m_pingTimer;
    std::unique_ptr<Timer> m_headTimer;
    std::vector<std::pair<QTcpSocket*, qint64>> m_pendingHeads; // with the time each connection came
    std::optional<TabReport> m_lastTabReport;

    std::function<void()> m_onClientConnected;
    std::function<void()> m_onAllClientsGone;
    std::function<void(const QString&, const std::optional<QString>&)> m_onActiveTab;
};

} // namespace orvane
