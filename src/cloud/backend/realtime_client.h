#pragma once

#include "cloud/backend/backend_config.h"
#include "cloud/backend/realtime_channel.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QWebSocket>

#include <chrono>
#include <memory>

namespace orvane {

class AccessTokenSource;
class Clock;
class Timer;
struct PhoenixMessage;

// The realtime socket (Phoenix channels over WebSocket) shared by all channels. It opens with the first
// subscription and closes with the last channel removed; an opening handshake unanswered within kOpenTimeout is
// given up. Once open it sends a heartbeat at once and then every 30 s, treats a heartbeat left unanswered until
// the next one as a dead connection, and reconnects after a dropped or failed socket with a growing delay (1, 2,
// 4 … 60 s, see retryBackoff) for as long as a channel wants it, joining its channels again.
class RealtimeClient final : public QObject {
    Q_OBJECT
public:
    RealtimeClient(BackendConfig config, AccessTokenSource& tokens, const Clock& clock, QObject* parent = nullptr);
    ~RealtimeClient() override;

    static constexpr std::chrono::milliseconds kHeartbeatInterval{30'000};
    static constexpr std::chrono::milliseconds kLeaveTimeout{5'000};
    static constexpr std::chrono::milliseconds kOpenTimeout{10'000};
    static std::chrono::milliseconds reconnectDelay(int attempt);

    // A new channel on topic "realtime:<name>" (a name that already starts with "realtime:" is the topic).
    RealtimeChannel* channel(const QString& name);
    // Leaves the channel, waiting for the server's answer (at most kLeaveTimeout), reports it closed and
    // deletes it.
    QCoro::Task<> removeChannel(RealtimeChannel* channel);
    const QList<RealtimeChannel*>& channels() const { return m_channels; }

    // Hands the current access token to every joined channel (after a refresh or a new sign-in).
    void updateAccessToken();
    // The backend answers again: a reconnection waiting for its delay is made now.
    void reconnectNow();
    bool isConnected() const;
    // The server's answers waited for: the socket's opening handshake, and each channel's join or leave.
    int answersAwaited() const;

private:
    friend class RealtimeChannel;

    QString makeRef();
    QString currentAccessToken() const;
    void push(const PhoenixMessage& message);
    void ensureConnected();
    void onConnected();
    void onClosed();
    void onText(const QString& text);
    void heartbeat();
    void giveUpOpening();
    void closeIfUnused();

    BackendConfig m_config;
    AccessTokenSource& m_tokens;
    const Clock& m_clock;
    QWebSocket m_socket;
    std::unique_ptr<Timer> m_heartbeatTimer;
    std::unique_ptr<Timer> m_openTimer;
    std::unique_ptr<Timer> m_reconnectTimer;
    QList<RealtimeChannel*> m_channels;
    quint64 m_nextRef = 0;
    QString m_pendingHeartbeat;
    int m_reconnectAttempts = 0;
    bool m_open = false;      // between open() and the handling of its end
    bool m_connected = false; // the open socket got through
};

} // namespace orvane
