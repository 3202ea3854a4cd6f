#include "cloud/backend/realtime_client.h"

#include "cloud/backend/access_token_source.h"
#include "cloud/backend/phoenix_message.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/retry_backoff.h"
#include "core/wake_up.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// A backend that is down is not knocked on every few seconds by the socket: whoever finds it answering again
// calls reconnectNow().
constexpr std::chrono::milliseconds kFirstReconnect{1'000};
constexpr std::chrono::milliseconds kLongestReconnect{60'000};

const QString kTopicPrefix = u"realtime:"_s;

void logRealtime(const QString& message)
{
    AppLogService::add(message, u"sync"_s);
}

} // namespace

RealtimeClient::RealtimeClient(BackendConfig config, AccessTokenSource& tokens, const Clock& clock, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_tokens(tokens), m_clock(clock),
      m_heartbeatTimer(clock.createTimer()), m_openTimer(clock.createTimer()),
      m_reconnectTimer(clock.createTimer())
{
    m_heartbeatTimer->setCallback([this] { heartbeat(); });
    m_openTimer->setSingleShot(true);
    m_openTimer->setCallback([this] { giveUpOpening(); });
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setCallback([this] { ensureConnected(); });
    connect(&m_socket, &QWebSocket::connected, this, &RealtimeClient::onConnected);
    connect(&m_socket, &QWebSocket::disconnected, this, &RealtimeClient::onClosed);
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            onClosed();
    });
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::onText);
}

RealtimeClient::~RealtimeClient()
{
    m_open = false;
    m_socket.disconnect(this);
    m_socket.abort();
}

std::chrono::milliseconds RealtimeClient::reconnectDelay(int attempt)
{
    return retryBackoff(std::max(attempt, 0), kFirstReconnect, kLongestReconnect);
}

void RealtimeClient::reconnectNow()
{
    if (!m_reconnectTimer->isActive())
        return;
    m_reconnectTimer->stop();
    ensureConnected();
}

RealtimeChannel* RealtimeClient::channel(const QString& name)
{
    const QString topic = name.startsWith(kTopicPrefix) ? name : kTopicPrefix + name;
    auto* created = new RealtimeChannel(*this, topic, m_clock);
    m_channels.append(created);
    return created;
}

QCoro::Task<> RealtimeClient::removeChannel(RealtimeChannel* channel)
{
    QPointer self(this);
    QPointer guard(channel);
    if (!guard || !m_channels.contains(channel))
        co_return;
    if (guard->startLeave())
        co_await nextSignal(guard.data(), &RealtimeChannel::leaveFinished); // or its removal meanwhile
    if (!self || !guard)
        co_return;
    m_channels.removeOne(guard.data());
    guard->markRemoved();
    guard->deleteLater();
    closeIfUnused();
}

void RealtimeClient::updateAccessToken()
{
    const QString token = currentAccessToken();
    for (RealtimeChannel* channel : m_channels)
        channel->pushAccessToken(token);
}

bool RealtimeClient::isConnected() const
{
    return m_open && m_socket.state() == QAbstractSocket::ConnectedState;
}

int RealtimeClient::answersAwaited() const
{
    const auto waiting = std::count_if(m_channels.begin(), m_channels.end(), [](const RealtimeChannel* channel) {
        using State = RealtimeChannel::State;
        return channel->m_state == State::Joining || channel->m_state == State::Leaving;
    });
    return int(waiting) + (m_open && !m_connected ? 1 : 0);
}

QString RealtimeClient::makeRef()
{
    return QString::number(++m_nextRef);
}

QString RealtimeClient::currentAccessToken() const
{
    return m_tokens.currentAccessToken();
}

void RealtimeClient::push(const PhoenixMessage& message)
{
    if (isConnected())
        m_socket.sendTextMessage(message.encode());
}

void RealtimeClient::ensureConnected()
{
    if (m_open || m_reconnectTimer->isActive())
        return;
    if (!m_config.isConfigured()) {
        for (RealtimeChannel* channel : QList(m_channels))
            channel->fail(RealtimeChannel::Status::ChannelError, u"Backend not configured"_s, false);
        return;
    }
    QUrl url = m_config.baseUrl;
    url.setScheme(url.scheme() == u"https" ? u"wss"_s : u"ws"_s);
    url.setPath(url.path() + u"/realtime/v1/websocket"_s);
    QUrlQuery query;
    query.addQueryItem(u"apikey"_s, QString::fromLatin1(QUrl::toPercentEncoding(m_config.key)));
    query.addQueryItem(u"vsn"_s, u"1.0.0"_s);
    url.setQuery(query);
    m_open = true;
    // A backend that accepts the connection and never answers would keep the handshake, and with it every
    // later attempt, waiting for good.
    m_openTimer->start(kOpenTimeout);
    m_socket.open(QNetworkRequest(url));
}

void RealtimeClient::giveUpOpening()
{
    if (!m_open || m_connected)
        return;
    m_socket.abort();
    onClosed();
}

void RealtimeClient::onConnected()
{
    m_openTimer->stop();
    m_connected = true;
    m_reconnectAttempts = 0;
    m_pendingHeartbeat.clear();
    // The first heartbeat goes at once: a connection that is silent from the start shows at the next one.
    m_heartbeatTimer->start(kHeartbeatInterval);
    heartbeat();
    for (RealtimeChannel* channel : QList(m_channels)) {
        if (channel->m_wanted && channel->m_state != RealtimeChannel::State::Joining
            && channel->m_state != RealtimeChannel::State::Joined)
            channel->join();
    }
}

void RealtimeClient::onClosed()
{
    if (!m_open)
        return;
    m_open = false;
    const bool wasConnected = std::exchange(m_connected, false);
    m_openTimer->stop();
    m_heartbeatTimer->stop();
    m_pendingHeartbeat.clear();
    QPointer self(this);
    for (RealtimeChannel* channel : QList(m_channels))
        channel->socketLost();
    if (!self)
        return;
    const bool wanted = std::any_of(m_channels.begin(), m_channels.end(),
                                    [](const RealtimeChannel* channel) { return channel->m_wanted; });
    if (!wanted)
        return;
    const std::chrono::milliseconds delay = reconnectDelay(m_reconnectAttempts++);
    if (wasConnected) // failed attempts while offline stay out of the log
        logRealtime(u"Realtime connection lost, reconnecting"_s);
    m_reconnectTimer->start(delay);
}

void RealtimeClient::onText(const QString& text)
{
    const std::optional<PhoenixMessage> message = PhoenixMessage::decode(text);
    if (!message)
        return;
    if (message->topic == u"phoenix") {
        if (message->event == u"phx_reply" && message->ref == m_pendingHeartbeat)
            m_pendingHeartbeat.clear();
        return;
    }
    QPointer self(this);
    for (RealtimeChannel* channel : QList(m_channels)) {
        if (channel->m_topic != message->topic)
            continue;
        // Messages of an earlier join of the same channel are stale.
        if (!message->joinRef.isEmpty() && !channel->m_joinRef.isEmpty() && message->joinRef != channel->m_joinRef)
            continue;
        channel->handle(*message);
        if (!self)
            return;
    }
}

void RealtimeClient::heartbeat()
{
    if (!isConnected())
        return;
    if (!m_pendingHeartbeat.isEmpty()) {
        logRealtime(u"Realtime heartbeat unanswered, reconnecting"_s);
        m_socket.abort();
        onClosed();
        return;
    }
    m_pendingHeartbeat = makeRef();
    push({u"phoenix"_s, u"heartbeat"_s, {}, m_pendingHeartbeat, {}});
}

void RealtimeClient::closeIfUnused()
{
    if (!m_channels.isEmpty())
        return;
    m_reconnectTimer->stop();
    m_heartbeatTimer->stop();
    m_openTimer->stop();
    if (!m_open)
        return;
    m_open = false;
    m_connected = false;
    m_socket.close();
}

} // namespace orvane
