#include "ui/notices/remote_features.h"

#include "cloud/update/app_update_service.h"
#include "core/spawn.h"
#include "store/commands/settings_commands.h"
#include "store/database_worker.h"
#include "ui/context/app_context.h"
#include "ui/kit/url_opener.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/notice_startup_step.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/providers/locale_notifier.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvane {

using namespace Qt::StringLiterals;

RemoteFeatures::RemoteFeatures(AppContext& context, std::function<QWidget*()> dialogParent,
                               std::function<void()> exitProgram, QObject* parent)
    : RemoteUpdates(parent), m_context(context), m_dialogParent(dialogParent), m_exitProgram(std::move(exitProgram))
{
    const auto client = [&context] { return context.backendClient(); };
    m_config = std::make_unique<RemoteConfigController>(client);
    m_notices = std::make_unique<NoticeController>(client, *m_config, context.clock());
    connect(m_config.get(), &RemoteConfigController::changed, this, &RemoteUpdates::configChanged);
    // Queued: the active language follows the same change, and the list is built in the new one.
    connect(
        &context.locale(), &LocaleNotifier::changed, m_notices.get(),
        [this] {
            if (m_started)
                m_notices->refresh();
        },
        Qt::QueuedConnection);
    m_step = std::make_unique<NoticeStartupStep>(NoticeStartupStep::Deps{
        *m_config,
        *m_notices,
        context.store(),
        [&context] { return context.syncControls(); },
        dialogParent,
        [&context](std::optional<UpdateInfo> update) { context.setAvailableUpdate(std::move(update)); },
        [this] { return updateActions(); },
        DesktopUrlOpener::instance()});
}

RemoteFeatures::~RemoteFeatures() = default;

void RemoteFeatures::startOnce()
{
    if (m_started)
        return;
    m_started = true;
    spawn(m_step->run(), u"noticesAndConfig"_s);
}

void RemoteFeatures::refresh()
{
    if (m_started)
        spawn(m_step->refresh(), u"refreshNotices"_s);
}

const RemoteConfigService* RemoteFeatures::configService() const
{
    return m_config->service();
}

QCoro::Task<> RemoteFeatures::refreshConfig()
{
    return m_config->refresh();
}

void RemoteFeatures::openUpdateDialog(const UpdateInfo& update)
{
    QWidget* parent = m_dialogParent ? m_dialogParent() : nullptr;
    if (parent)
        spawn(AppUpdateDialog::showFor(parent, update.url, update.version, updateActions()), u"updateDialog"_s);
}

AppUpdateDialog::Actions RemoteFeatures::updateActions() const
{
    AppUpdateDialog::Actions actions;
    actions.canDownload = AppUpdateService::canVerifyUpdates();
    actions.download = [](QString url, std::function<void(double)> onProgress) {
        return AppUpdateService::download(std::move(url), std::move(onProgress));
    };
    actions.install = [exit = m_exitProgram](const QString& file) {
        AppUpdateService::install(file, [](const QString& path) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        });
        if (exit)
            exit(); // the tracking part of the exit sequence runs before the program ends
    };
    AppContext& context = m_context;
    actions.skipVersion = [&context](const QString& version) {
        const commands::SaveSettings skip{.texts = {{NoticeStartupStep::kSkippedVersionKey, version}}};
        spawn(context.store().run(skip), u"skipVersion"_s);
        context.setAvailableUpdate(std::nullopt);
    };
    return actions;
}

} // namespace orvane
