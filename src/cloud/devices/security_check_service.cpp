#include "cloud/devices/security_check_service.h"

#include "cloud/account/clearing_sign_out.h"
#include "cloud/backend/asked_session.h"
#include "cloud/backend/backend_client.h"
#include "cloud/devices/device_service.h"
#include "store/database_worker.h"

#include <QDebug>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

SecurityCheckService::SecurityCheckService(BackendClient& client, DatabaseWorker& store, const Clock& clock,
                                           QString deviceId, std::function<void()> markUserSignOut)
    : m_client(client),
      m_store(store),
      m_clock(clock),
      m_deviceId(std::move(deviceId)),
      m_markUserSignOut(std::move(markUserSignOut))
{
}

QCoro::Task<> SecurityCheckService::checkAndExecute()
{
    if (m_client.currentUserId().isEmpty())
        co_return;
    AskedSession asked(m_client);
    try {
        DeviceService devices(m_client, m_clock);
        const auto pending = co_await devices.checkPendingSecurityAction(asked, m_deviceId);
        if (!pending)
            co_return;
        asked.ensureCurrent(u"security check"_s);
        const QString type = pending->newest.value(u"action_type"_s).toString();
        const QString id = pending->newest.value(u"id"_s).toString();
        qDebug().noquote() << u"SecurityCheckService: executing "_s + type + u" for device "_s + m_deviceId;
        const bool wipe = type == u"wipe"_s;
        if (!wipe && type != u"logout"_s)
            co_return; // unknown to this version: left pending
        // Both end the session with the local data. Done first, closed second: a clearing that fails leaves the
        // action pending for the next check. Closed before the sign-out, after which this device can no longer
        // write the backend; the older pending actions are closed with it, or one of them would end the next session.
        const ClearingSignOut signOut{m_client, m_store, m_markUserSignOut,
                                      [this, &asked, id, superseded = pending->supersededIds] {
                                          return closeAction(asked, id, superseded);
                                      }};
        co_await signOut.run(asked);
        qDebug().noquote() << (wipe ? u"SecurityCheckService: wipe completed"_s
                                    : u"SecurityCheckService: logout completed"_s);
    } catch (const PastGenerationError& e) {
        qDebug().noquote() << u"SecurityCheckService: left pending: "_s + QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        qDebug().noquote() << u"SecurityCheckService: check failed: "_s + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> SecurityCheckService::closeAction(AskedSession& asked, QString id, QStringList supersededIds)
{
    DeviceService devices(m_client, m_clock);
    if (!co_await devices.markSecurityActionExecuted(asked, id, std::move(supersededIds)))
        throw std::runtime_error("the action could not be marked executed");
}

} // namespace orvane
