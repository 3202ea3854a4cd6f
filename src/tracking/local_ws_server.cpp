#include "tracking/local_ws_server.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "tracking/active_tab_message.h"
#include "tracking/http_request_head.h"

#include <QJsonDocument>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QWebSocket>

#include <algorithm>
#include <stdexcept>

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

// Bytes that are not valid UTF-8 count as an empty message.
QString decodeStrictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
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

bool contains(const std::vector<QWebSocket*>& clients, QWebSocket* client)
{
    return std::find(clients.begin(), clients.end(), client) != clients.end();
}

} // namespace

LocalWsServer::LocalWsServer(const Clock& clock, quint16 port, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_port(port)
    , m_webSocketServer(u"Orvane"_s, QWebSocketServer::NonSecureMode)
    , m_pingTimer(clock.createTimer())
    , m_headTimer(clock.createTimer())
{
    connect(&m_tcpServer, &QTcpServer::newConnection, this, &LocalWsServer::onNewTcpConnection);
    connect(&m_webSocketServer, &QWebSocketServer::newConnection, this, &LocalWsServer::onNewWebSocket);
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
    m_headTimer->start(std::chrono::milliseconds(kHeadTimeoutMs / 5));
    AppLogService::logSystem(u"WebSocket server started"_s, {{u"port"_s, int(port())}});
}

void LocalWsServer::stop()
{
    m_pingTimer->stop();
    m_headTimer->stop();
    for (const auto& [socket, since] : std::exchange(m_pendingHeads, {}))
        socket->abort();
    const std::vector<QWebSocket*> clients = m_clients;
    for (QWebSocket* client : clients) {
        client->close(QWebSocketProtocol::CloseCodeGoingAway);
        removeClient(client);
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
    const std::vector<QWebSocket*> clients = m_clients;
    for (QWebSocket* client : clients) {
        if (client->state() == QAbstractSocket::ConnectedState)
            client->sendTextMessage(text);
    }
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
            socket->abort();
            continue;
        }
        m_pendingHeads.emplace_back(socket, m_clock.nowMs());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequestHead(socket); });
        if (socket->bytesAvailable() > 0)
            readRequestHead(socket);
    }
}

void LocalWsServer::readRequestHead(QTcpSocket* socket)
{
    // Peek, so that the WebSocket handshake can still read the request once it is let through.
    const QByteArray buffered = socket->peek(socket->bytesAvailable());
    const qsizetype headEnd = buffered.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffered.size() > kMaxRequestHeadBytes)
            respond(socket, "431 Request Header Fields Too Large");
        return;
    }
    const std::optional<HttpRequestHead> request = parseHttpRequestHead(buffered.left(headEnd));
    if (!request)
        respond(socket, "400 Bad Request");
    else if (!request->isWebSocketUpgrade())
        respond(socket, "404 Not Found");
    else if (!isAllowedExtensionUpgrade(*request, port()))
        respond(socket, "403 Forbidden");
    else if (std::ssize(m_clients) >= kMaxClients)
        respond(socket, "503 Service Unavailable");
    else {
        socket->disconnect(this);
        std::erase_if(m_pendingHeads, [socket](const auto& pending) { return pending.first == socket; });
        m_webSocketServer.handleConnection(socket);
    }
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
}

void LocalWsServer::onNewWebSocket()
{
    while (QWebSocket* client = m_webSocketServer.nextPendingConnection()) {
        client->setParent(this);
        client->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        client->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        m_clients.push_back(client);
        connect(client, &QWebSocket::textMessageReceived, this, &LocalWsServer::onMessage);
        connect(client, &QWebSocket::binaryMessageReceived, this,
                [this](const QByteArray& bytes) { onMessage(decodeStrictUtf8(bytes)); });
        connect(client, &QWebSocket::pong, this, [this, client] { std::erase(m_awaitingPong, client); });
        connect(client, &QWebSocket::disconnected, this, [this, client] { removeClient(client); });
        connect(client, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, client] {
            removeClient(client);
            client->abort();
        });
        if (m_clients.size() == 1)
            safeCall(m_onClientConnected);
    }
}

void LocalWsServer::onMessage(const QString& text)
{
    const std::optional<ActiveTabReport> report = parseActiveTabMessage(text);
    if (!report)
        return;
    m_lastTabReport = TabReport{report->url, m_clock.nowMs()};
    safeCall(m_onActiveTab, report->url, report->title);
}

void LocalWsServer::removeClient(QWebSocket* client)
{
    if (!contains(m_clients, client))
        return;
    std::erase(m_clients, client);
    std::erase(m_awaitingPong, client);
    client->disconnect(this);
    client->deleteLater();
    if (m_clients.empty()) {
        m_lastTabReport.reset();
        safeCall(m_onAllClientsGone);
    }
}

void LocalWsServer::pingClients()
{
    const std::vector<QWebSocket*> clients = m_clients;
    for (QWebSocket* client : clients) {
        if (contains(m_awaitingPong, client)) {
            // No answer to the previous ping for a whole interval: the extension is gone.
            removeClient(client);
            client->abort();
            continue;
        }
        m_awaitingPong.push_back(client);
        client->ping();
    }
}

} // namespace orvane
