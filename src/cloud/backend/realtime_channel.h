#pragma once

#include "cloud/backend/postgres_change.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class Clock;
class RealtimeClient;
class Timer;
struct PhoenixMessage;

// One realtime channel ("realtime:<name>") with its row-change listeners. Made by RealtimeClient::channel,
// removed by RealtimeClient::removeChannel. Its statuses arrive as statusChanged: subscribed after the
// server accepted the join; channel error when the server refused it or the connection broke (the channel
// joins again by itself once the socket is back); timed out when the join got no answer (it tries again);
// closed when it was removed or the server closed it.
class RealtimeChannel final : public QObject {
    Q_OBJECT
public:
    enum class Status { Subscribed, ChannelError, Closed, TimedOut };
    Q_ENUM(Status)
    enum class ChangeEvent { All, Insert, Update, Delete };
    using ChangeCallback = std::function<void(const PostgresChange&)>;

    static constexpr std::chrono::milliseconds kJoinTimeout{10'000};

    ~RealtimeChannel() override;

    const QString& topic() const { return m_topic; }
    bool isJoined() const { return m_state == State::Joined; }

    // Before subscribe(): listen to changes of a table of schema "public"; filter as "user_id=eq.<id>" or empty.
    RealtimeChannel& onPostgresChanges(ChangeEvent event, QString table, QString filter, ChangeCallback callback);
    void subscribe();

signals:
    void statusChanged(orvane::RealtimeChannel::Status status, const QString& error);
    void leaveFinished();

private:
    friend class RealtimeClient;

    enum class State { Closed, Joining, Joined, Errored, Leaving };
    struct Binding {
        ChangeEvent event;
        QString table;
        QString filter;
        ChangeCallback callback;
        std::optional<qint64> serverId;
    };

    RealtimeChannel(RealtimeClient& client, QString topic, const Clock& clock);

    void join();
    void handle(const PhoenixMessage& message);
    void socketLost();
    bool startLeave(); // true when a leave was sent and leaveFinished will follow
    void markRemoved();
    void pushAccessToken(const QString& token);
    QJsonObject joinPayload() const;
    void handleReply(const PhoenixMessage& message);
    void dispatch(const QJsonObject& payload);
    void fail(Status status, const QString& error, bool rejoin);
    void finishLeave();

    RealtimeClient& m_client;
    QString m_topic;
    State m_state = State::Closed;
    bool m_wanted = false;
    QString m_joinRef;
    QString m_leaveRef;
    QList<Binding> m_bindings;
    std::unique_ptr<Timer> m_joinTimer;
    std::unique_ptr<Timer> m_rejoinTimer;
    std::unique_ptr<Timer> m_leaveTimer;
    int m_rejoinAttempts = 0;
};

} // namespace orvane
