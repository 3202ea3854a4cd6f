#pragma once

#include "support/standin/row_filter.h"
#include "support/standin/table_store.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWebSocket>

#include <memory>
#include <optional>
#include <vector>

namespace orvane::test {

class StandinAuth;
class StandinClock;

// The realtime service: Phoenix channels over WebSocket. A channel joins with postgres_changes subscriptions
// (table, event, optional filter such as "user_id=eq.<id>") and an access token; every committed row change
// goes to the channels whose subscriptions match it and whose user may read the row.
class RealtimeHub final : public QObject {
    Q_OBJECT
public:
    // A join whose access token is empty or the publishable key is anonymous: it sees public-readable tables only.
    RealtimeHub(const TableStore& tables, const StandinAuth& auth, const StandinClock& clock, QString publishableKey,
                QObject* parent = nullptr);
    ~RealtimeHub() override;

    void accept(std::unique_ptr<QWebSocket> socket);
    void publish(const RowChange& change);
    void dropAll();                  // aborts every socket, as a network failure would
    void hangAll();                  // every open socket stays open and gets nothing more, as a hung network
    int connectionCount() const;
    int channelCount() const;        // joined channels over all sockets
    int repliesKeptBack() const;     // to the joins and leaves of channels on hung sockets still open
    QStringList channelUsers() const; // the user each joined channel's last token names, empty for anonymous

private:
    struct Subscription {
        int id = 0;
        QString event; // "*", "INSERT", "UPDATE" or "DELETE"
        QString table;
        QString filterText;
        std::optional<RowFilter> filter;
    };
    struct Channel {
        QJsonValue joinRef;
        QString userId;
        qint64 tokenExpiry = 0; // seconds; 0 for an anonymous channel
        QList<Subscription> subscriptions;
    };
    struct Connection {
        std::unique_ptr<QWebSocket> socket;
        QHash<QString, Channel> channels; // by topic
        bool hung = false;
        QSet<QString> unanswered; // topics whose join or leave came while hung
    };

    void onMessage(Connection* connection, const QString& text);
    void join(Connection* connection, const QJsonObject& message);
    void updateToken(Connection* connection, const QJsonObject& message);
    void closeChannel(Connection* connection, const QString& topic);
    // Fills the user and token expiry for a token; returns why the token is refused.
    std::optional<QString> identify(const QString& accessToken, QString& userId, qint64& expiry) const;
    void send(Connection* connection, const QString& topic, const QString& event, const QJsonObject& payload,
              const QJsonValue& ref, const QJsonValue& joinRef);
    void reply(Connection* connection, const QJsonObject& message, const QString& status, const QJsonObject& response);
    void removeConnection(Connection* connection);

    const TableStore& m_tables;
    const StandinAuth& m_auth;
    const StandinClock& m_clock;
    QString m_publishableKey;
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_nextSubscriptionId = 1;
};

} // namespace orvane::test
