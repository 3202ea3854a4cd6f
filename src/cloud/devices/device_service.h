#pragma once

#include "core/records/device_overview.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

namespace orvane {

class AskedSession;
class BackendClient;
class Clock;

// The newest pending wipe or logout of a device, and the ids of the older pending ones it supersedes: they are
// closed with it, so that none of them is carried out after it.
struct PendingSecurityAction {
    QJsonObject newest;
    QStringList supersededIds;
};

// The signed-in user's device registry (table "user_devices"), login history, device aliases and merging, and
// the remote wipe and logout requests (table "device_security_actions"). Reads shown to the user and
// background writes print their failure and give an empty result; the operations a user starts pass it on.
// Without a signed-in user the reads are empty and the background writes do nothing.
class DeviceService final {
public:
    DeviceService(BackendClient& client, const Clock& clock);

    static constexpr int kLoginHistoryPageSize = 50;

    QCoro::Task<> registerDevice(QString deviceId, QString deviceName);
    QCoro::Task<bool> isDeviceRegistered(QString deviceId);
    QCoro::Task<> recordLogin(QString deviceId, QString deviceName, bool isNewDevice);
    QCoro::Task<QList<DeviceOverview>> getDeviceList();
    QCoro::Task<QList<QJsonObject>> getLoginHistory(int offset);
    QCoro::Task<> mergeDevice(QString sourceDeviceId, QString targetDeviceId);
    QCoro::Task<> updateDeviceAlias(QString deviceId, std::optional<QString> alias);
    QCoro::Task<> requestRemoteWipe(QString targetDeviceId);
    QCoro::Task<> requestRemoteLogout(QString targetDeviceId);
    // The pending actions for this device of the user of `asked`, or none; read with that session's token.
    QCoro::Task<std::optional<PendingSecurityAction>> checkPendingSecurityAction(AskedSession& asked,
                                                                                 QString deviceId);
    // Closes the action, and in the same update the ones it supersedes, with the token of `asked` only. False
    // (printed) when the backend did not close the action, so that a caller never takes it for closed.
    QCoro::Task<bool> markSecurityActionExecuted(AskedSession& asked, QString actionId,
                                                 QStringList supersededIds = {});

    static DeviceOverview overviewFromRow(const QJsonObject& row);

private:
    QCoro::Task<> requestSecurityAction(QString action, QString targetDeviceId);

    BackendClient& m_client;
    const Clock& m_clock;
};

} // namespace orvane
