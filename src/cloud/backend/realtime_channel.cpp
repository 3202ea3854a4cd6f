#include "cloud/backend/realtime_channel.h"

#include "cloud/backend/phoenix_message.h"
#include "cloud/backend/realtime_client.h"
#include "core/app_log_service.h"
#include "core/clock.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString eventName(RealtimeChannel::ChangeEvent event)
{
    switch (event) {
    case RealtimeChannel::ChangeEvent::All: return u"*"_s;
    case RealtimeChannel::ChangeEvent::Insert: return u"INSERT"_s;
    case RealtimeChannel::ChangeEvent::Update: return u"UPDATE"_s;
    case RealtimeChannel::ChangeEvent::Delete: return u"DELETE"_s;
    }
    return u"*"_s;
}

bool eventMatches(RealtimeChannel::ChangeEvent event, PostgresChange::Type type)
{
    switch (event) {
    case RealtimeChannel::ChangeEvent::All: return true;
    case RealtimeChannel::ChangeEvent::Insert: return type == PostgresChange::Type::Insert;
    case RealtimeChannel::ChangeEvent::Update: return type == PostgresChange::Type::Update;
    case RealtimeChannel::ChangeEvent::Delete: return type == PostgresChange::Type::Delete;
    }
    return false;
}

const QString kSchema = u"public"_s;

} // namespace

RealtimeChannel::RealtimeChannel(RealtimeClient& client, QString topic, const Clock& clock)
    : QObject(&client), m_client(client), m_topic(std::move(topic)), m_joinTimer(clock.createTimer()),
      m_rejoinTimer(clock.createTimer()), m_leaveTimer(clock.createTimer())
{
    m_joinTimer->setSingleShot(true);
    m_joinTimer->setCallback([this] {
        if (m_state == State::Joining)
            fail(Status::TimedOut, u"join timed out"_s, true);
    });
    m_rejoinTimer->setSingleShot(true);
    m_rejoinTimer->setCallback([this] {
        if (m_wanted && (m_state == State::Errored || m_state == State::Closed))
            join();
    });
    m_leaveTimer->setSingleShot(true);
    m_leaveTimer->setCallback([this] { finishLeave(); });
}

RealtimeChannel::~RealtimeChannel() = default;

RealtimeChannel& RealtimeChannel::onPostgresChanges(ChangeEvent event, QString table, QString filter,
                                                    ChangeCallback callback)
{
    m_bindings.append(Binding{event, std::move(table), std::move(filter), std::move(callback), std::nullopt});
    return *this;
}

void RealtimeChannel::subscribe()
{
    m_wanted = true;
    m_rejoinAttempts = 0;
    if (m_state != State::Joined && m_state != State::Joining)
        join();
}

void RealtimeChannel::join()
{
    if (!m_client.isConnected()) {
        m_client.ensureConnected(); // joins from onConnected
        return;
    }
    m_rejoinTimer->stop();
    m_state = State::Joining;
    m_joinRef = m_client.makeRef();
    m_client.push({m_topic, u"phx_join"_s, joinPayload(), m_joinRef, m_joinRef});
    m_joinTimer->start(kJoinTimeout);
}

QJsonObject RealtimeChannel::joinPayload() const
{
    QJsonArray changes;
    for (const Binding& binding : m_bindings) {
        QJsonObject change{{u"event"_s, eventName(binding.event)},
                           {u"schema"_s, kSchema},
                           {u"table"_s, binding.table}};
        if (!binding.filter.isEmpty())
            change.insert(u"filter"_s, binding.filter);
        changes.append(change);
    }
    const QJsonObject config{
        {u"broadcast"_s, QJsonObject{{u"self"_s, false}}},
        {u"presence"_s, QJsonObject{{u"key"_s, QString()}}},
        {u"postgres_changes"_s, changes},
    };
    QJsonObject payload{{u"config"_s, config}};
    const QString token = m_client.currentAccessToken();
    if (!token.isEmpty())
        payload.insert(u"access_token"_s, token);
    return payload;
}

void RealtimeChannel::handle(const PhoenixMessage& message)
{
    if (message.event == u"phx_reply") {
        handleReply(message);
    } else if (message.event == u"postgres_changes") {
        if (m_state == State::Joined)
            dispatch(message.payload);
    } else if (message.event == u"system") {
        if (message.payload.value(u"status").toString() == u"error")
            fail(Status::ChannelError, message.payload.value(u"message").toString(), false);
    } else if (message.event == u"phx_error") {
        if (m_state == State::Joined || m_state == State::Joining)
            fail(Status::ChannelError, u"channel error"_s, true);
    } else if (message.event == u"phx_close") {
        if (m_state == State::Leaving) {
            finishLeave();
        } else if (m_state != State::Closed) {
            m_wanted = false;
            m_state = State::Closed;
            m_joinTimer->stop();
            emit statusChanged(Status::Closed, {});
        }
    }
}

void RealtimeChannel::handleReply(const PhoenixMessage& message)
{
    if (m_state == State::Leaving && message.ref == m_leaveRef) {
        finishLeave();
        return;
    }
    if (m_state != State::Joining || message.ref != m_joinRef)
        return;
    m_joinTimer->stop();
    const QJsonObject response = message.payload.value(u"response").toObject();
    if (message.payload.value(u"status").toString() != u"ok") {
        QString reason = response.value(u"reason").toString();
        fail(Status::ChannelError, reason.isEmpty() ? u"join refused"_s : reason, false);
        return;
    }
    // The server numbers the accepted subscriptions; changes name the numbers they are for.
    const QJsonArray accepted = response.value(u"postgres_changes").toArray();
    for (qsizetype i = 0; i < m_bindings.size(); ++i) {
        Binding& binding = m_bindings[i];
        binding.serverId.reset();
        for (const QJsonValue& value : accepted) {
            const QJsonObject entry = value.toObject();
            if (entry.value(u"table").toString() == binding.table
                && entry.value(u"event").toString() == eventName(binding.event)
                && entry.value(u"filter").toString() == binding.filter) {
                binding.serverId = entry.value(u"id").toInteger();
                break;
            }
        }
        if (!binding.serverId && i < accepted.size())
            binding.serverId = accepted.at(i).toObject().value(u"id").toInteger();
    }
    m_state = State::Joined;
    m_rejoinAttempts = 0;
    emit statusChanged(Status::Subscribed, {});
}

void RealtimeChannel::dispatch(const QJsonObject& payload)
{
    const std::optional<PostgresChange> change = PostgresChange::fromData(payload.value(u"data").toObject());
    if (!change)
        return;
    const QJsonArray ids = payload.value(u"ids").toArray();
    QPointer self(this);
    const QList<Binding> bindings = m_bindings; // a listener may remove the channel
    for (const Binding& binding : bindings) {
        const bool addressed = binding.serverId && !ids.isEmpty()
            ? std::any_of(ids.begin(), ids.end(),
                          [&](const QJsonValue& id) { return id.toInteger() == *binding.serverId; })
            : binding.table == change->table;
        if (!addressed || !eventMatches(binding.event, change->type) || !binding.callback)
            continue;
        try {
            binding.callback(*change);
        } catch (const std::exception& e) {
            AppLogService::add(u"Realtime change listener failed"_s, u"sync"_s,
                               {{u"table"_s, change->table},
                                {u"error"_s, QString::fromUtf8(e.what())}});
        }
        if (!self)
            return;
    }
}

void RealtimeChannel::fail(Status status, const QString& error, bool rejoin)
{
    m_joinTimer->stop();
    m_state = State::Errored;
    if (rejoin && m_wanted && m_client.isConnected())
        m_rejoinTimer->start(RealtimeClient::reconnectDelay(m_rejoinAttempts++));
    emit statusChanged(status, error);
}

void RealtimeChannel::socketLost()
{
    m_rejoinTimer->stop();
    if (m_state == State::Leaving) {
        finishLeave();
    } else if (m_state == State::Joined || m_state == State::Joining) {
        fail(Status::ChannelError, u"connection lost"_s, false); // joins again on reconnect
    }
}

bool RealtimeChannel::startLeave()
{
    m_wanted = false;
    m_joinTimer->stop();
    m_rejoinTimer->stop();
    if ((m_state != State::Joined && m_state != State::Joining) || !m_client.isConnected())
        return false;
    m_state = State::Leaving;
    m_leaveRef = m_client.makeRef();
    m_client.push({m_topic, u"phx_leave"_s, {}, m_leaveRef, m_joinRef});
    m_leaveTimer->start(RealtimeClient::kLeaveTimeout);
    return true;
}

void RealtimeChannel::finishLeave()
{
    m_leaveTimer->stop();
    if (m_state != State::Leaving)
        return;
    m_state = State::Errored; // markRemoved turns it into closed and reports it
    emit leaveFinished();
}

void RealtimeChannel::markRemoved()
{
    m_wanted = false;
    m_joinTimer->stop();
    m_rejoinTimer->stop();
    m_leaveTimer->stop();
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    emit statusChanged(Status::Closed, {});
}

void RealtimeChannel::pushAccessToken(const QString& token)
{
    if (m_state != State::Joined || token.isEmpty())
        return;
    m_client.push({m_topic, u"access_token"_s, {{u"access_token"_s, token}},
                   m_client.makeRef(), m_joinRef});
}

} // namespace orvane
