#include "ui/notices/notice_startup_step.h"

#include "cloud/notices/notice_service.h"
#include "cloud/remote_config/remote_config_service.h"
#include "cloud/remote_config/sync_controls.h"
#include "core/spawn.h"
#include "core/wake_up.h"
#include "store/database_worker.h"
#include "store/queries/settings_query.h"
#include "ui/context/app_context.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/notice_dialogs.h"
#include "ui/notices/offered_update.h"
#include "ui/notices/remote_config_controller.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDebug>
#include <QTimer>

namespace orvane {

using namespace Qt::StringLiterals;

NoticeStartupStep::NoticeStartupStep(Deps deps, QObject* parent) : QObject(parent), m_deps(std::move(deps)) {}

void NoticeStartupStep::applyRemoteConfigToSync()
{
    const RemoteConfigService* config = m_deps.config.service();
    SyncControls* sync = m_deps.sync ? m_deps.sync() : nullptr;
    if (!config || !sync)
        return;
    if (const int seconds = config->syncIntervalOverride(); seconds > 0)
        sync->overrideSyncInterval(seconds);
    const bool wasPaused = sync->maintenancePaused();
    const bool paused = config->isMaintenanceMode();
    sync->setMaintenancePaused(paused);
    if (paused && !wasPaused) {
        sync->stopRealtimeSync();
    } else if (!paused && wasPaused) {
        sync->startRealtimeSync();
        sync->syncNow();
    }
}

QCoro::Task<bool> NoticeStartupStep::loadNotices()
{
    QPointer self(this);
    NoticeController& notices = m_deps.notices;
    notices.refresh();
    while (self && notices.state().isLoading()) {
        // Two reloads in one turn emit `changed` twice.
        QCoro::Task<> changed = nextSignal(&notices, &ProviderBase::changed, std::chrono::milliseconds(30'000));
        co_await std::move(changed);
    }
    co_return self && notices.state().status() == AsyncState<QList<Notice>>::Status::Data;
}

QCoro::Task<> NoticeStartupStep::run()
{
    QPointer self(this);
    try {
        // The configuration gets a moment to arrive before it is applied: until its fetch ends, at most settleMs.
        m_deps.config.load();
        // A refresh under way ends with `changed` twice.
        QCoro::Task<> fetched = nextSignal(&m_deps.config, &RemoteConfigController::changed,
                                           std::chrono::milliseconds(m_deps.settleMs));
        co_await std::move(fetched);
        if (!self)
            co_return;
        applyRemoteConfigToSync();
        if (!co_await loadNotices())
            throw std::runtime_error("the notices could not be loaded");
        if (!self)
            co_return;
        const QList<Notice> list = m_deps.notices.state().value().value_or(QList<Notice>());
        QWidget* parent = m_deps.dialogParent ? m_deps.dialogParent() : nullptr;
        for (const Notice& notice : list) {
            if (notice.type == NoticeType::forcedUpgrade && parent) {
                QCoro::Task<> dialog = ForcedUpgradeDialog::showFor(parent, notice, m_deps.openLink);
                co_await std::move(dialog);
                co_return; // it cannot be closed: nothing follows it
            }
        }
        for (const Notice& notice : list) {
            if (notice.type == NoticeType::whatsNew && parent) {
                const QString version = QCoreApplication::applicationVersion();
                QPointer<NoticeController> notices(&m_deps.notices);
                const std::function<void()> markSeen = [notices, version] {
                    if (notices)
                        notices->markWhatsNewSeen(version);
                };
                // Named tasks: temporaries inside a co_await expression are destroyed twice by this compiler.
                QCoro::Task<> dialog = WhatsNewDialog::showFor(parent, notice, markSeen, m_deps.openLink);
                co_await std::move(dialog);
                break;
            }
        }
        if (self)
            co_await checkOptionalUpdate();
    } catch (const std::exception& e) {
        qDebug().noquote() << u"Notice/Config init failed: "_s + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> NoticeStartupStep::refresh()
{
    QPointer self(this);
    co_await m_deps.config.refresh();
    if (!self)
        co_return;
    applyRemoteConfigToSync();
    m_deps.notices.refresh();
}

QCoro::Task<> NoticeStartupStep::checkOptionalUpdate()
{
    try {
        const std::optional<UpdateInfo> offered =
            configuredUpdate(m_deps.config.service(), QCoreApplication::applicationVersion());
        if (!offered)
            co_return;
        const QString latest = offered->version;
        const QString url = offered->url;
        if (m_deps.setAvailableUpdate)
            m_deps.setAvailableUpdate(*offered);
        QPointer<NoticeStartupStep> self(this);
        SettingsQuestion question{{kSkippedVersionKey}};
        const QString skipped = (co_await m_deps.store.run(std::move(question))).text(kSkippedVersionKey);
        if (!self || skipped == latest)
            co_return;
        QWidget* parent = m_deps.dialogParent ? m_deps.dialogParent() : nullptr;
        if (!parent)
            co_return;
        AppUpdateDialog::Actions actions = m_deps.updateActions ? m_deps.updateActions() : AppUpdateDialog::Actions{};
        if (!actions.openLink)
            actions.openLink = &m_deps.openLink;
        QCoro::Task<> dialog = AppUpdateDialog::showFor(parent, url, latest, std::move(actions));
        co_await std::move(dialog);
    } catch (const std::exception& e) {
        qDebug().noquote() << u"Optional update check failed: "_s + QString::fromUtf8(e.what());
    }
}

} // namespace orvane
