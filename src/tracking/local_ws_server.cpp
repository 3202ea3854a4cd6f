#include "tracking/local_ws_server.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "tracking/active_tab_message.h"
#include "tracking/http_request_head.h"
#include "tracking/link_connection.h"

#include <QJsonDocument>
#include <QTcpSocket>

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kPingInterval = 10s;
constexpr qsizetype kMaxRequestHeadBytes = 16 * 1024;

// Answers a request that is not let through and closes the connection.
void respond(QTcpSocket* socket, const QByteArray& status)
{
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->readAll();
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

// Calls a listener when one is set; a listener that fails must not break the link.
template <typename Callback, typename... Args>
void safeCall(const Callback& callback, Args&&... args)
{
    if (!callback)
        return;
    try {
        callback(std::forward<Args>(args)...);
    } catch (...) {
    }
}

} // namespace

LocalWsServer::LocalWsServer(const Clock& clock, quint16 port, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_port(port)
    , m_pingTimer(clock.createTimer())
    , m_headTimer(clock.createTimer())
{
    connect(&m_tcpServer, &QTcpServer::newConnection, this, &LocalWsServer::onNewTcpConnection);
    m_pingTimer->setCallback([this] { pingClients(); });
    m_headTimer->setCallback([this] { dropSlowHeads(); });
}

LocalWsServer::~LocalWsServer()
{
    // The owners of the callbacks may already be gone.
    m_onClientConnected = nullptr;
    m_onAllClientsGone = nullptr;
    m_onActiveTab = nullptr;
    stop();
}

void LocalWsServer::start()
{
    if (m_tcpServer.isListening())
        return;
    if (!m_tcpServer.listen(QHostAddress::LocalHost, m_port))
        throw std::runtime_error(m_tcpServer.errorString().toStdString());
    m_pingTimer->start(kPingInterval);
    AppLogService::logSystem(u"WebSocket server started"_s, {{u"port"_s, int(port())}});
}

void LocalWsServer::stop()
{
    m_pingTimer->stop();
    m_headTimer->stop();
    for (const auto& [socket, since] : std::exchange(m_pendingHeads, {}))
        socket->abort();
    for (const Client& client : std::vector(m_clients)) {
        client.connection->close(websocket::kCloseGoingAway);
        removeClient(client.connection);
    }
    m_tcpServer.close();
}

bool LocalWsServer::isListening() const
{
    return m_tcpServer.isListening();
}

quint16 LocalWsServer::port() const
{
    return m_tcpServer.isListening() ? m_tcpServer.serverPort() : m_port;
}

bool LocalWsServer::hasClients() const
{
    return !m_clients.empty();
}

std::optional<LocalWsServer::TabReport> LocalWsServer::lastTabReport() const
{
    return m_lastTabReport;
}

void LocalWsServer::clearLastUrl()
{
    m_lastTabReport.reset();
}

void LocalWsServer::broadcastCommand(const QJsonObject& command)
{
    if (m_clients.empty())
        return;
    const QString text = QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact));
    for (const Client& client : std::vector(m_clients))
        client.connection->sendText(text);
}

void LocalWsServer::setOnClientConnected(std::function<void()> callback)
{
    m_onClientConnected = std::move(callback);
}

void LocalWsServer::setOnAllClientsGone(std::function<void()> callback)
{
    m_onAllClientsGone = std::move(callback);
}

void LocalWsServer::setOnActiveTab(std::function<void(const QString&, const std::optional<QString>&)> callback)
{
    m_onActiveTab = std::move(callback);
}

void LocalWsServer::onNewTcpConnection()
{
    while (QTcpSocket* socket = m_tcpServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            std::erase_if(m_pendingHeads, [socket](const auto& pending) { return pending.first == socket; });
            socket->deleteLater();
        });
        if (std::ssize(m_pendingHeads) >= kMaxPendingHeads) {
            QTcpSocket* oldest = m_pendingHeads.front().first;
            m_pendingHeads.erase(m_pendingHeads.begin());
            oldest->abort();
        }
        m_pendingHeads.emplace_back(socket, m_clock.nowMs());
        // The check of slow heads runs only while some connection waits for its head: a server with none
        // stays asleep.
        if (!m_headTimer->isActive())
            m_headTimer->start(std::chrono::milliseconds(kHeadTimeoutMs / 5));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequestHead(socket); });
        if (socket->bytesAvailable() > 0)
            readRequestHead(socket);
    }
}

void LocalWsServer::readRequestHead(QTcpSocket* socket)
{
    // Peek: the head stays on the socket until the connection is answered or let through.
    const QByteArray buffered = socket->peek(socket->bytesAvailable());
    const qsizetype headEnd = buffered.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffered.size() > kMaxRequestHeadBytes)
            respond(socket, "431 Request Header Fields Too Large");
        return;
    }
    const std::optional<HttpRequestHead> request = parseHttpRequestHead(buffered.left(headEnd));
    if (!request) {
        respond(socket, "400 Bad Request");
        return;
    }
    if (!request->isWebSocketUpgrade()) {
        respond(socket, "404 Not Found");
        return;
    }
    if (!isAllowedExtensionUpgrade(*request, port())) {
        respond(socket, "403 Forbidden");
        return;
    }
    const std::optional<QByteArray> key = request->webSocketKey();
    if (!key) {
        respond(socket, "400 Bad Request");
        return;
    }
    socket->disconnect(this);
    std::erase_if(m_pendingHeads, [socket](const auto& pending) { return pending.first == socket; });
    addClient(socket, headEnd + 4, *key);
}

void LocalWsServer::dropSlowHeads()
{
    const qint64 oldest = m_clock.nowMs() - kHeadTimeoutMs;
    const auto pending = m_pendingHeads;
    for (const auto& [socket, since] : pending) {
        if (since <= oldest)
            socket->abort(); // its disconnected signal forgets it
    }
    std::erase_if(m_pendingHeads, [oldest](const auto& entry) { return entry.second <= oldest; });
    if (m_pendingHeads.empty())
        m_headTimer->stop();
}

void LocalWsServer::addClient(QTcpSocket* socket, qsizetype headBytes, const QByteArray& key)
{
    if (std::ssize(m_clients) >= kMaxClients)
        closeIdlestClient();
    auto* connection = new LinkConnection(socket, headBytes, key, kMaxMessageBytes, this);
    m_clients.push_back({connection, m_clock.nowMs()});
    connect(connection, &LinkConnection::messageReceived, this,
            [this, connection](const QString& text) { onMessage(connection, text); });
    connect(connection, &LinkConnection::pongReceived, this, [this, connection] {
        const auto it = std::ranges::find(m_clients, connection, &Client::connection);
        if (it != m_clients.end())
            it->awaitingPong = false;
    });
    connect(connection, &LinkConnection::closed, this, [this, connection] { removeClient(connection); });
    if (m_clients.size() == 1)
        safeCall(m_onClientConnected);
}

void LocalWsServer::closeIdlestClient()
{
    const auto idlest = std::ranges::min_element(m_clients, [](const Client& a, const Client& b) {
        return std::tie(a.reported, a.activeAtMs) < std::tie(b.reported, b.activeAtMs);
    });
    LinkConnection* connection = idlest->connection;
    connection->close(websocket::kCloseGoingAway);
    removeClient(connection);
}

void LocalWsServer::onMessage(LinkConnection* connection, const QString& text)
{
    const std::optional<ActiveTabReport> report = parseActiveTabMessage(text);
    if (!report)
        return;
    const auto it = std::ranges::find(m_clients, connection, &Client::connection);
    if (it != m_clients.end()) {
        it->activeAtMs = m_clock.nowMs();
        it->reported = true;
    }
    m_lastTabReport = TabReport{report->url, m_clock.nowMs()};
    safeCall(m_onActiveTab, report->url, report->title);
}

void LocalWsServer::removeClient(LinkConnection* connection)
{
    const auto it = std::ranges::find(m_clients, connection, &Client::connection);
    if (it == m_clients.end())
        return;
    m_clients.erase(it);
    connection->disconnect(this);
    connection->deleteLater();
    if (m_clients.empty()) {
        m_lastTabReport.reset();
        safeCall(m_onAllClientsGone);
    }
}

void LocalWsServer::pingClients()
{
    std::vector<LinkConnection*> silent;
    for (Client& client : m_clients) {
        if (client.awaitingPong) {
            silent.push_back(client.connection);
            continue;
        }
        client.awaitingPong = true;
        client.connection->ping();
    }
    // No answer to the previous ping for a whole interval: the extension is gone.
    for (LinkConnection* connection : silent) {
        removeClient(connection);
        connection->abort();
    }
}

} // namespace orvane
