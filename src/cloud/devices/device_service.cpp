#include "cloud/devices/device_service.h"

#include "cloud/backend/asked_session.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "core/clock.h"
#include "core/platform_id.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

const QString kUserDevices = u"user_devices"_s;
const QString kLoginHistory = u"login_history"_s;
const QString kSecurityActions = u"device_security_actions"_s;
const QStringList kDeviceConflict{u"user_id"_s, u"device_id"_s};

QJsonValue applicationVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(version);
}

QString textOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

// The columns that a registration and a login record share.
QJsonObject deviceColumns(const QString& userId, const QString& deviceId, const QString& deviceName)
{
    return {{u"user_id"_s, userId},
            {u"device_id"_s, deviceId},
            {u"device_name"_s, deviceName},
            {u"platform"_s, kPlatformValue},
            {u"app_version"_s, applicationVersion()}};
}

void print(const QString& line, const std::exception& error)
{
    qDebug().noquote() << line + QString::fromUtf8(error.what());
}

} // namespace

DeviceService::DeviceService(BackendClient& client, const Clock& clock) : m_client(client), m_clock(clock) {}

QCoro::Task<> DeviceService::registerDevice(QString deviceId, QString deviceName)
{
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return;
    try {
        // The alias is not sent, so one set earlier survives.
        QJsonObject row = deviceColumns(userId, deviceId, deviceName);
        row.insert(u"device_type"_s, u"desktop"_s);
        row.insert(u"last_active_at"_s, m_clock.nowMs());
        co_await m_client.rest().upsert(kUserDevices, row, kDeviceConflict);
        qDebug().noquote() << u"DeviceService: registered device "_s + deviceId;
    } catch (const std::exception& e) {
        print(u"DeviceService: failed to register device: "_s, e);
    }
}

QCoro::Task<bool> DeviceService::isDeviceRegistered(QString deviceId)
{
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return false;
    try {
        const QJsonArray rows = co_await m_client.rest().select(
            kUserDevices, Query().select(u"device_id"_s).eq(u"user_id"_s, userId).eq(u"device_id"_s, deviceId));
        co_return !rows.isEmpty();
    } catch (const std::exception& e) {
        print(u"DeviceService: isDeviceRegistered failed: "_s, e);
    }
    co_return false;
}

QCoro::Task<> DeviceService::recordLogin(QString deviceId, QString deviceName, bool isNewDevice)
{
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return;
    try {
        QJsonObject row = deviceColumns(userId, deviceId, deviceName);
        row.insert(u"is_new_device"_s, isNewDevice);
        row.insert(u"logged_in_at"_s, m_clock.nowMs());
        co_await m_client.rest().insert(kLoginHistory, row);
    } catch (const std::exception& e) {
        print(u"DeviceService: recordLogin failed: "_s, e);
    }
}

DeviceOverview DeviceService::overviewFromRow(const QJsonObject& row)
{
    DeviceOverview device;
    device.deviceId = textOf(row.value(u"device_id"_s));
    const QJsonValue aliasValue = row.value(u"device_alias"_s);
    if (aliasValue.isString())
        device.alias = aliasValue.toString();
    const QString deviceName = textOf(row.value(u"device_name"_s));
    if (device.alias && !device.alias->isEmpty())
        device.name = *device.alias;
    else
        device.name = deviceName.isEmpty() ? device.deviceId : deviceName;
    const QString type = textOf(row.value(u"device_type"_s));
    device.deviceType = type.isEmpty() ? u"desktop"_s : type;
    const qint64 lastActive = row.value(u"last_active_at"_s).toVariant().toLongLong();
    if (lastActive >= 1)
        device.lastActive = QDateTime::fromMSecsSinceEpoch(lastActive);
    const QString platform = textOf(row.value(u"platform"_s));
    device.platform = platform.isEmpty() ? u"unknown"_s : platform;
    return device;
}

QCoro::Task<QList<DeviceOverview>> DeviceService::getDeviceList()
{
    QList<DeviceOverview> devices;
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return devices;
    try {
        const QJsonArray rows = co_await m_client.rest().select(
            kUserDevices,
            Query().eq(u"user_id"_s, userId).order(u"last_active_at"_s, false, Query::Nulls::Last));
        for (const QJsonValue& row : rows)
            devices.append(overviewFromRow(row.toObject()));
    } catch (const std::exception& e) {
        print(u"DeviceService: failed to get device list: "_s, e);
        devices.clear();
    }
    co_return devices;
}

QCoro::Task<QList<QJsonObject>> DeviceService::getLoginHistory(int offset)
{
    QList<QJsonObject> history;
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return history;
    try {
        const QJsonArray rows = co_await m_client.rest().select(
            kLoginHistory, Query()
                               .eq(u"user_id"_s, userId)
                               .order(u"logged_in_at"_s, false, Query::Nulls::Last)
                               .offset(offset)
                               .limit(kLoginHistoryPageSize));
        for (const QJsonValue& row : rows)
            history.append(row.toObject());
    } catch (const std::exception& e) {
        print(u"DeviceService: getLoginHistory failed: "_s, e);
        history.clear();
    }
    co_return history;
}

QCoro::Task<> DeviceService::mergeDevice(QString sourceDeviceId, QString targetDeviceId)
{
    const QJsonObject arguments{{u"p_source_device_id"_s, sourceDeviceId}, {u"p_target_device_id"_s, targetDeviceId}};
    co_await m_client.rest().rpc(u"merge_devices"_s, arguments);
}

QCoro::Task<> DeviceService::updateDeviceAlias(QString deviceId, std::optional<QString> alias)
{
    const QString userId = m_client.currentUserId();
    if (userId.isEmpty())
        co_return;
    try {
        const QJsonValue value = alias ? QJsonValue(*alias) : QJsonValue(QJsonValue::Null);
        const QJsonObject changes{{u"device_alias"_s, value}};
        co_await m_client.rest().update(kUserDevices, changes,
                                        Query().eq(u"user_id"_s, userId).eq(u"device_id"_s, deviceId));
    } catch (const std::exception& e) {
        print(u"DeviceService: failed to update alias: "_s, e);
        throw;
    }
}

QCoro::Task<> DeviceService::requestSecurityAction(QString action, QString targetDeviceId)
{
    const bool wipe = action == u"wipe"_s;
    try {
        const QJsonObject body{{u"action"_s, action}, {u"device_id"_s, targetDeviceId}};
        const FunctionResponse response = co_await m_client.functions().invoke(u"device-security"_s, body);
        if (response.status != 200)
            throw BackendError(response.status,
                               (wipe ? u"Remote wipe request failed: "_s : u"Remote logout request failed: "_s)
                                   + QString::number(response.status));
    } catch (const std::exception& e) {
        print(wipe ? u"DeviceService: requestRemoteWipe failed: "_s : u"DeviceService: requestRemoteLogout failed: "_s,
              e);
        throw;
    }
}

QCoro::Task<> DeviceService::requestRemoteWipe(QString targetDeviceId)
{
    co_await requestSecurityAction(u"wipe"_s, std::move(targetDeviceId));
}

QCoro::Task<> DeviceService::requestRemoteLogout(QString targetDeviceId)
{
    co_await requestSecurityAction(u"logout"_s, std::move(targetDeviceId));
}

QCoro::Task<std::optional<PendingSecurityAction>> DeviceService::checkPendingSecurityAction(AskedSession& asked,
                                                                                            QString deviceId)
{
    const QString userId = asked.userId();
    if (userId.isEmpty())
        co_return std::nullopt;
    try {
        Query pendingNewestFirst = Query()
                                       .eq(u"user_id"_s, userId)
                                       .eq(u"target_device_id"_s, deviceId)
                                       .eq(u"status"_s, u"pending"_s)
                                       .order(u"requested_at"_s, false, Query::Nulls::Last);
        const QJsonArray rows = co_await asked.rest().select(kSecurityActions, std::move(pendingNewestFirst));
        if (!rows.isEmpty()) {
            PendingSecurityAction pending{rows.first().toObject(), {}};
            for (qsizetype i = 1; i < rows.size(); ++i)
                pending.supersededIds.append(rows[i][u"id"_s].toString());
            co_return pending;
        }
    } catch (const std::exception& e) {
        print(u"DeviceService: checkPendingSecurityAction failed: "_s, e);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> DeviceService::markSecurityActionExecuted(AskedSession& asked, QString actionId,
                                                            QStringList supersededIds)
{
    try {
        const QJsonObject changes{{u"status"_s, u"executed"_s}, {u"executed_at"_s, m_clock.nowMs()}};
        QVariantList ids{actionId};
        for (const QString& id : supersededIds)
            ids.append(id);
        // One update: the action is never closed without the ones it supersedes. Closed while the sign-out it
        // asked for holds the account's calls: it carries nothing of the local data.
        const QJsonArray written = co_await asked.rest().update(kSecurityActions, changes, Query().in(u"id"_s, ids));
        for (const QJsonValue& row : written) {
            if (row[u"id"_s].toString() == actionId)
                co_return true;
        }
        qDebug().noquote() << u"DeviceService: markSecurityActionExecuted failed: no such action"_s;
    } catch (const std::exception& e) {
        print(u"DeviceService: markSecurityActionExecuted failed: "_s, e);
    }
    co_return false;
}

} // namespace orvane
