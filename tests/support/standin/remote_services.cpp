#include "support/standin/remote_services.h"

#include "support/standin/standin_server.h"
#include "support/standin/table_store.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUrl>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

HandlerReply refusal(int status, const QString& message)
{
    return {status, QJsonObject{{u"message"_s, message}}};
}

QString encoded(const QString& value)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(value));
}

// The caller's row of user_devices for the device, when there is one.
bool ownsDevice(const TableStore& tables, const QString& userId, const QString& deviceId)
{
    if (deviceId.isEmpty())
        return false;
    const TableQuery query = TableQuery::parse(u"device_id=eq."_s + encoded(deviceId));
    return !tables.select(StandinCaller::user(userId), u"user_devices"_s, query).isEmpty();
}

} // namespace

void installRemoteServices(StandinServer& server, TableStore& tables)
{
    // Deletes every row the caller owns, in every table.
    server.registerFunction(u"delete-account"_s, [&tables](const QString& userId, const QJsonValue&) {
        if (userId.isEmpty())
            return refusal(401, u"Not signed in"_s);
        const StandinCaller caller = StandinCaller::user(userId);
        for (const QString& table : tables.tableNames()) {
            const QString owner = TableStore::ownerColumn(table);
            tables.remove(caller, table, TableQuery::parse(owner + u"=eq."_s + encoded(userId)));
        }
        return HandlerReply{200, QJsonObject{{u"success"_s, true}}};
    });

    // Records a pending wipe or logout for one of the caller's devices and pushes a security message to them.
    server.registerFunction(u"device-security"_s, [&server, &tables](const QString& userId, const QJsonValue& body) {
        if (userId.isEmpty())
            return refusal(401, u"Not signed in"_s);
        const QString action = body[u"action"_s].toString();
        const QString deviceId = body[u"device_id"_s].toString();
        if (action != u"wipe"_s && action != u"logout"_s)
            return refusal(400, u"Unknown action"_s);
        if (!ownsDevice(tables, userId, deviceId))
            return refusal(404, u"Device not found"_s);
        const StandinCaller caller = StandinCaller::user(userId);
        const QString now = server.now().toUTC().toString(Qt::ISODateWithMs);
        const QList<QJsonObject> written = tables.insert(
            caller, u"device_security_actions"_s,
            {QJsonObject{{u"user_id"_s, userId}, {u"target_device_id"_s, deviceId}, {u"action_type"_s, action},
                         {u"status"_s, u"pending"_s}, {u"requested_at"_s, now}}});
        tables.insert(caller, u"push_messages"_s,
                      {QJsonObject{{u"user_id"_s, userId}, {u"title"_s, u"Security action"_s},
                                   {u"body"_s, action}, {u"type"_s, u"security_action"_s}}});
        return HandlerReply{200, QJsonObject{{u"id"_s, written.first().value(u"id"_s)}}};
    });

    // A push message to the caller themself; a body naming someone else is refused.
    server.registerFunction(u"send-push"_s, [&tables](const QString& userId, const QJsonValue& body) {
        if (userId.isEmpty())
            return refusal(401, u"Not signed in"_s);
        const QString target = body[u"user_id"_s].toString();
        if (!target.isEmpty() && target != userId)
            return refusal(403, u"Push to another user is not allowed"_s);
        QJsonObject message{{u"user_id"_s, userId}, {u"title"_s, body[u"title"_s].toString()},
                            {u"body"_s, body[u"body"_s].toString()}};
        if (body[u"type"_s].isString())
            message.insert(u"type"_s, body[u"type"_s].toString());
        if (body[u"payload"_s].isObject())
            message.insert(u"payload"_s, body[u"payload"_s].toObject());
        tables.insert(StandinCaller::user(userId), u"push_messages"_s, {message});
        return HandlerReply{200, QJsonObject{{u"sent"_s, 1}}};
    });

    // Moves the caller's rows of one of their devices to another of their devices and drops the source device.
    server.registerRpc(u"merge_devices"_s, [&tables](const QString& userId, const QJsonValue& body) {
        if (userId.isEmpty())
            return refusal(401, u"Not signed in"_s);
        const QString source = body[u"p_source_device_id"_s].toString();
        const QString target = body[u"p_target_device_id"_s].toString();
        if (source == target || !ownsDevice(tables, userId, source) || !ownsDevice(tables, userId, target))
            return refusal(400, u"Both devices must be your own and differ"_s);
        const StandinCaller caller = StandinCaller::user(userId);
        const TableQuery ofSource = TableQuery::parse(u"device_id=eq."_s + encoded(source));
        for (const QString& table : tables.tableNames()) {
            if (table != u"user_devices"_s && table != u"login_history"_s)
                tables.update(caller, table, ofSource, QJsonObject{{u"device_id"_s, target}});
        }
        tables.remove(caller, u"user_devices"_s, ofSource);
        return HandlerReply{200, QJsonValue::Null};
    });
}

} // namespace orvane::test
