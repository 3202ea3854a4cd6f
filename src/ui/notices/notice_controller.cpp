#include "ui/notices/notice_controller.h"

#include "cloud/backend/backend_client.h"
#include "cloud/notices/notice_service.h"
#include "cloud/remote_config/remote_config_service.h"
#include "ui/notices/update_texts.h"
#include "ui/text/bi.h"

#include <QCoreApplication>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kMaintenanceTitle{u"System Maintenance", u"系统维护中"};
constexpr Bi kMaintenanceBody{u"System is under maintenance. Some features may be temporarily unavailable.",
                              u"系统正在维护中，部分功能可能暂时不可用。"};
constexpr Bi kForcedUpgradeTitle{u"Update Required", u"需要更新"};
constexpr Bi kForcedUpgradeBody{u"Your version (v{version}) is outdated. Please update to the latest version.",
                                u"您的版本过旧（v{version}），请更新到最新版本以继续使用。"};

QString pick(const Bi& text, bool zh)
{
    return QString::fromUtf16(zh ? text.zh : text.en);
}

} // namespace

NoticeController::NoticeController(RemoteConfigController::ClientSource client, RemoteConfigController& config,
                                   const Clock& clock, QString folder, QObject* parent)
    : AsyncProvider(parent), m_client(std::move(client)), m_config(config), m_clock(clock), m_folder(std::move(folder))
{
}

NoticeController::~NoticeController() = default;

QList<Notice> NoticeController::synthesize(const RemoteConfigService& config, const QString& languageCode,
                                           const QString& appVersion)
{
    const bool zh = languageCode == u"zh"_s;
    QList<Notice> made;
    if (config.isMaintenanceMode()) {
        Notice maintenance;
        maintenance.id = kMaintenanceId;
        maintenance.type = NoticeType::maintenance;
        maintenance.title = pick(kMaintenanceTitle, zh);
        const QString message = config.getMaintenanceMessage(languageCode);
        maintenance.body = message.isEmpty() ? pick(kMaintenanceBody, zh) : message;
        maintenance.isDismissible = false;
        made.append(maintenance);
    }
    // Only two readable versions can lock the application: a configuration value that is empty or garbled
    // (or a build without a version) never does, since there would be no way out of the dialog.
    const QString minimum = config.minSupportedVersion().trimmed();
    if (NoticeService::isVersion(appVersion) && NoticeService::isVersion(minimum)
        && NoticeService::compareVersions(appVersion, minimum) < 0) {
        Notice upgrade;
        upgrade.id = kForcedUpgradeId;
        upgrade.type = NoticeType::forcedUpgrade;
        upgrade.title = pick(kForcedUpgradeTitle, zh);
        upgrade.body = pick(kForcedUpgradeBody, zh).replace(u"{version}"_s, appVersion);
        const QString url = config.getUpdateUrl();
        if (!url.isEmpty())
            upgrade.actionUrl = url;
        upgrade.actionLabel = pick(text::kUpdateNow, zh);
        upgrade.isDismissible = false;
        made.append(upgrade);
    }
    return made;
}

QCoro::Task<QList<Notice>> NoticeController::build()
{
    BackendClient* client = m_client ? m_client() : nullptr;
    if (!client)
        throw std::runtime_error("The backend client is not ready");
    if (client->currentUserId().isEmpty()) {
        m_service.reset();
        co_return QList<Notice>();
    }
    auto service = std::make_shared<NoticeService>(*client, m_clock, m_folder);
    m_service = service;
    service->loadDismissedState();
    const QString code = isZh() ? u"zh"_s : u"en"_s;
    const QString version = QCoreApplication::applicationVersion();

    QPointer self(this);
    const QList<Notice> fetched = co_await service->fetchActiveNotices(code);
    if (!self)
        co_return QList<Notice>();
    QList<Notice> notices;
    if (const RemoteConfigService* config = m_config.service())
        notices = synthesize(*config, code, version);
    notices.append(service->filterForDevice(version, fetched));
    co_return notices;
}

void NoticeController::dismiss(const QString& id)
{
    if (m_service)
        m_service->dismiss(id);
    if (!state().hasValue())
        return;
    QList<Notice> remaining = *state().value();
    remaining.removeIf([&](const Notice& notice) { return notice.id == id; });
    setValue(remaining);
}

void NoticeController::markWhatsNewSeen(const QString& version)
{
    if (m_service)
        m_service->markWhatsNewSeen(version);
}

} // namespace orvane
