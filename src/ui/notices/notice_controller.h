#pragma once

#include "core/records/notice.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/state/async_provider.h"

#include <QList>

#include <memory>

namespace orvane {

using namespace Qt::StringLiterals;

class Clock;
class NoticeService;
class RemoteConfigService;

// The notices shown to the signed-in user: the ones the system makes from the remote configuration
// (maintenance, forced upgrade) first, then the operators' notices for this language, version and platform
// that the user has not dismissed. Signed out, the list is empty. A new build follows a refresh and a change
// of language; a dismissal shortens the list at once and is remembered across runs.
class NoticeController final : public AsyncProvider<QList<Notice>> {
public:
    NoticeController(RemoteConfigController::ClientSource client, RemoteConfigController& config, const Clock& clock,
                     QString folder = {}, QObject* parent = nullptr);
    ~NoticeController() override;

    static inline const QString kMaintenanceId = u"_maintenance"_s;
    static inline const QString kForcedUpgradeId = u"_forced_upgrade"_s;

    void refresh() { invalidate(); }
    void dismiss(const QString& id);
    void markWhatsNewSeen(const QString& version);

    // The notices made from the configuration for this language and application version.
    static QList<Notice> synthesize(const RemoteConfigService& config, const QString& languageCode,
                                    const QString& appVersion);

protected:
    QCoro::Task<QList<Notice>> build() override;

private:
    RemoteConfigController::ClientSource m_client;
    RemoteConfigController& m_config;
    const Clock& m_clock;
    QString m_folder;
    std::shared_ptr<NoticeService> m_service;
};

} // namespace orvane
