#include "support/standin/realtime_hub.h"

#include "support/standin/standin_auth.h"
#include "support/standin/standin_clock.h"
#include "support/standin/standin_http_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>
#include <optional>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

// A write commits once it is stamped: never before its server_updated_at (stamps of writes within one millisecond
// run ahead of the clock).
QDateTime commitTimeOf(const StandinClock& clock, const QJsonObject& row)
{
    const qint64 stamp = row.value(u"server_updated_at"_s).toInteger();
    return QDateTime::fromMSecsSinceEpoch(std::max(clock.nowMs(), stamp), QTimeZone::utc());
}

const QString kTopicPrefix = u"realtime:"_s;

QString typeName(RowChange::Type type)
{
    switch (type) {
    case RowChange::Type::Insert: return u"INSERT"_s;
    case RowChange::Type::Update: return u"UPDATE"_s;
    case RowChange::Type::Delete: return u"DELETE"_s;
    }
    return {};
}

QString columnType(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return u"bool"_s;
    case QJsonValue::Double: return value.toDouble() == double(qint64(value.toDouble())) ? u"int8"_s : u"float8"_s;
    case QJsonValue::Array:
    case QJsonValue::Object: return u"jsonb"_s;
    default: return u"text"_s;
    }
}

QJsonArray columnsOf(const QJsonObject& row)
{
    QJsonArray columns;
    for (auto it = row.begin(); it != row.end(); ++it)
        columns.append(QJsonObject{{u"name"_s, it.key()}, {u"type"_s, columnType(it.value())}});
    return columns;
}

} // namespace

RealtimeHub::RealtimeHub(const TableStore& tables, const StandinAuth& auth, const StandinClock& clock,
                         QString publishableKey, QObject* parent)
    : QObject(parent), m_tables(tables), m_auth(auth), m_clock(clock), m_publishableKey(std::move(publishableKey))
{
}

RealtimeHub::~RealtimeHub()
{
    for (const auto& connection : m_connections)
        disconnect(connection->socket.get(), nullptr, this, nullptr);
}

void RealtimeHub::accept(std::unique_ptr<QWebSocket> socket)
{
    auto connection = std::make_unique<Connection>();
    Connection* raw = connection.get();
    connection->socket = std::move(socket);
    connect(raw->socket.get(), &QWebSocket::textMessageReceived, this,
            [this, raw](const QString& text) { onMessage(raw, text); });
    connect(raw->socket.get(), &QWebSocket::disconnected, this, [this, raw] { removeConnection(raw); });
    m_connections.push_back(std::move(connection));
}

int RealtimeHub::connectionCount() const
{
    return static_cast<int>(m_connections.size());
}

int RealtimeHub::channelCount() const
{
    int count = 0;
    for (const auto& connection : m_connections)
        count += static_cast<int>(connection->channels.size());
    return count;
}

int RealtimeHub::repliesKeptBack() const
{
    int count = 0;
    for (const auto& connection : m_connections) {
        if (connection->socket->state() == QAbstractSocket::ConnectedState)
            count += static_cast<int>(connection->unanswered.size());
    }
    return count;
}

QStringList RealtimeHub::channelUsers() const
{
    QStringList users;
    for (const auto& connection : m_connections)
        for (const Channel& channel : connection->channels)
            users.append(channel.userId);
    return users;
}

void RealtimeHub::hangAll()
{
    for (const auto& connection : m_connections)
        connection->hung = true;
}

void RealtimeHub::dropAll()
{
    auto connections = std::move(m_connections);
    m_connections.clear();
    for (auto& connection : connections) {
        disconnect(connection->socket.get(), nullptr, this, nullptr);
        connection->socket->abort();
        connection->socket.release()->deleteLater();
    }
}

void RealtimeHub::removeConnection(Connection* connection)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->get() != connection)
            continue;
        disconnect(connection->socket.get(), nullptr, this, nullptr);
        connection->socket.release()->deleteLater(); // we are inside one of its signals
        m_connections.erase(it);
        return;
    }
}

void RealtimeHub::onMessage(Connection* connection, const QString& text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString topic = message.value(u"topic"_s).toString();
    const QString event = message.value(u"event"_s).toString();
    if (connection->hung) {
        if (event == u"phx_join"_s || event == u"phx_leave"_s)
            connection->unanswered.insert(topic);
        return;
    }
    if (topic == u"phoenix"_s && event == u"heartbeat"_s) {
        reply(connection, message, u"ok"_s, {});
        return;
    }
    if (event == u"phx_join"_s) {
        join(connection, message);
        return;
    }
    if (!connection->channels.contains(topic)) {
        reply(connection, message, u"error"_s, {{u"reason"_s, u"unmatched topic"_s}});
        return;
    }
    if (event == u"phx_leave"_s) {
        reply(connection, message, u"ok"_s, {});
        closeChannel(connection, topic);
    } else if (event == u"access_token"_s) {
        updateToken(connection, message);
    }
}

std::optional<QString> RealtimeHub::identify(const QString& accessToken, QString& userId, qint64& expiry) const
{
    userId.clear();
    expiry = 0;
    if (accessToken.isEmpty() || accessToken == m_publishableKey)
        return std::nullopt; // anonymous
    const JwtCodec::Verified verified = m_auth.verify(accessToken);
    if (!verified.claims)
        return verified.error;
    userId = verified.claims->value(u"sub"_s).toString();
    expiry = static_cast<qint64>(verified.claims->value(u"exp"_s).toDouble());
    return std::nullopt;
}

void RealtimeHub::join(Connection* connection, const QJsonObject& message)
{
    const QString topic = message.value(u"topic"_s).toString();
    const QJsonObject payload = message.value(u"payload"_s).toObject();
    if (!topic.startsWith(kTopicPrefix) || topic.size() == kTopicPrefix.size()) {
        reply(connection, message, u"error"_s, {{u"reason"_s, u"invalid topic"_s}});
        return;
    }
    Channel channel;
    channel.joinRef = message.contains(u"join_ref"_s) && !message.value(u"join_ref"_s).isNull()
                          ? message.value(u"join_ref"_s)
                          : message.value(u"ref"_s);
    if (const auto error = identify(payload.value(u"access_token"_s).toString(), channel.userId, channel.tokenExpiry)) {
        reply(connection, message, u"error"_s, {{u"reason"_s, *error}});
        return;
    }
    QJsonArray accepted;
    const QJsonArray requested =
        payload.value(u"config"_s).toObject().value(u"postgres_changes"_s).toArray();
    for (const QJsonValue& value : requested) {
        const QJsonObject config = value.toObject();
        Subscription subscription;
        subscription.event = config.value(u"event"_s).toString(u"*"_s);
        subscription.table = config.value(u"table"_s).toString();
        subscription.filterText = config.value(u"filter"_s).toString();
        const QString schema = config.value(u"schema"_s).toString(u"public"_s);
        static const QStringList events = {u"*"_s, u"INSERT"_s, u"UPDATE"_s, u"DELETE"_s};
        QString problem;
        if (schema != u"public"_s || subscription.table.isEmpty() || !events.contains(subscription.event))
            problem = u"invalid postgres_changes config"_s;
        if (problem.isEmpty() && !subscription.filterText.isEmpty()) {
            const qsizetype eq = subscription.filterText.indexOf(u'=');
            try {
                if (eq <= 0)
                    throw StandinHttpError::badQuery({});
                subscription.filter =
                    RowFilter::parseParameter(subscription.filterText.left(eq), subscription.filterText.mid(eq + 1));
            } catch (const StandinHttpError&) {
                problem = u"invalid filter: %1"_s.arg(subscription.filterText);
            }
        }
        if (!problem.isEmpty()) {
            reply(connection, message, u"error"_s, {{u"reason"_s, problem}});
            return;
        }
        subscription.id = m_nextSubscriptionId++;
        QJsonObject echo{{u"id"_s, subscription.id}, {u"event"_s, subscription.event}, {u"schema"_s, schema},
                         {u"table"_s, subscription.table}};
        if (!subscription.filterText.isEmpty())
            echo.insert(u"filter"_s, subscription.filterText);
        accepted.append(echo);
        channel.subscriptions.append(subscription);
    }
    connection->channels.insert(topic, channel);
    reply(connection, message, u"ok"_s, {{u"postgres_changes"_s, accepted}});
    if (!channel.subscriptions.isEmpty()) {
        send(connection, topic, u"system"_s,
             {{u"status"_s, u"ok"_s}, {u"extension"_s, u"postgres_changes"_s},
              {u"message"_s, u"Subscribed to PostgreSQL"_s}, {u"channel"_s, topic.mid(kTopicPrefix.size())}},
             QJsonValue::Null, channel.joinRef);
    }
}

void RealtimeHub::updateToken(Connection* connection, const QJsonObject& message)
{
    const QString topic = message.value(u"topic"_s).toString();
    Channel& channel = connection->channels[topic];
    const QString token = message.value(u"payload"_s).toObject().value(u"access_token"_s).toString();
    QString userId;
    qint64 expiry = 0;
    if (const auto error = identify(token, userId, expiry)) {
        send(connection, topic, u"system"_s,
             {{u"status"_s, u"error"_s}, {u"extension"_s, u"system"_s}, {u"message"_s, *error}}, QJsonValue::Null,
             channel.joinRef);
        closeChannel(connection, topic);
        return;
    }
    channel.userId = userId;
    channel.tokenExpiry = expiry;
}

void RealtimeHub::closeChannel(Connection* connection, const QString& topic)
{
    const QJsonValue joinRef = connection->channels.value(topic).joinRef;
    connection->channels.remove(topic);
    send(connection, topic, u"phx_close"_s, {}, joinRef, joinRef);
}

void RealtimeHub::publish(const RowChange& change)
{
    const QString type = typeName(change.type);
    const QJsonObject& row = change.type == RowChange::Type::Delete ? change.oldRecord : change.record;
    // Built for the first subscriber that gets it: a bulk write with nobody listening costs nothing here.
    std::optional<QJsonObject> data;
    const auto payload = [&] {
        if (!data) {
            data = QJsonObject{{u"schema"_s, u"public"_s},
                               {u"table"_s, change.table},
                               {u"commit_timestamp"_s, commitTimeOf(m_clock, row).toString(Qt::ISODateWithMs)},
                               {u"type"_s, type},
                               {u"record"_s, change.record},
                               {u"old_record"_s, change.oldRecord},
                               {u"columns"_s, columnsOf(row)},
                               {u"errors"_s, QJsonValue::Null}};
        }
        return *data;
    };
    const qint64 now = m_clock.nowSecs();
    for (const auto& connection : m_connections) {
        QStringList expired;
        for (auto it = connection->channels.begin(); it != connection->channels.end(); ++it) {
            QJsonArray ids;
            for (const Subscription& subscription : it->subscriptions) {
                if (subscription.table != change.table || (subscription.event != u"*"_s && subscription.event != type))
                    continue;
                try {
                    if (subscription.filter && !subscription.filter->matches(row))
                        continue;
                } catch (const StandinHttpError&) {
                    continue; // a filter value that does not fit the column matches nothing
                }
                ids.append(subscription.id);
            }
            if (ids.isEmpty() || !m_tables.canRead(StandinCaller::user(it->userId), change.table, row))
                continue;
            if (it->tokenExpiry != 0 && it->tokenExpiry <= now) {
                expired.append(it.key());
                continue;
            }
            send(connection.get(), it.key(), u"postgres_changes"_s, {{u"ids"_s, ids}, {u"data"_s, payload()}},
                 QJsonValue::Null, it->joinRef);
        }
        for (const QString& topic : expired) {
            send(connection.get(), topic, u"system"_s,
                 {{u"status"_s, u"error"_s}, {u"extension"_s, u"system"_s}, {u"message"_s, u"Token has expired"_s}},
                 QJsonValue::Null, connection->channels.value(topic).joinRef);
            closeChannel(connection.get(), topic);
        }
    }
}

void RealtimeHub::send(Connection* connection, const QString& topic, const QString& event, const QJsonObject& payload,
                       const QJsonValue& ref, const QJsonValue& joinRef)
{
    if (connection->hung)
        return;
    const auto orNull = [](const QJsonValue& v) { return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v; };
    const QJsonObject message{{u"topic"_s, topic}, {u"event"_s, event}, {u"payload"_s, payload},
                              {u"ref"_s, orNull(ref)}, {u"join_ref"_s, orNull(joinRef)}};
    connection->socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void RealtimeHub::reply(Connection* connection, const QJsonObject& message, const QString& status,
                        const QJsonObject& response)
{
    send(connection, message.value(u"topic"_s).toString(), u"phx_reply"_s,
         {{u"status"_s, status}, {u"response"_s, response}}, message.value(u"ref"_s), message.value(u"join_ref"_s));
}

} // namespace orvane::test
