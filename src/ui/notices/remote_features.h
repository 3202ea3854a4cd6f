#pragma once

#include "ui/context/remote_updates.h"
#include "ui/notices/app_update_dialog.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace orvane {

class AppContext;
class NoticeController;
class NoticeStartupStep;
class RemoteConfigController;
class RemoteConfigService;
struct UpdateInfo;

// The root application's remote configuration and notices: their providers, the start-up step that runs once
// the backend client is ready, the refresh on return to the foreground, and the update dialog's actions (a
// verified download, opened with the desktop's handler, then the program's exit sequence).
class RemoteFeatures final : public RemoteUpdates {
    Q_OBJECT
public:
    RemoteFeatures(AppContext& context, std::function<QWidget*()> dialogParent, std::function<void()> exitProgram,
                   QObject* parent = nullptr);
    ~RemoteFeatures() override;

    RemoteConfigController& config() const { return *m_config; }
    NoticeController& notices() const { return *m_notices; }

    // The start-up step; at most once per run.
    void startOnce();
    void refresh();
    AppUpdateDialog::Actions updateActions() const;

    const RemoteConfigService* configService() const override;
    QCoro::Task<> refreshConfig() override;
    void openUpdateDialog(const UpdateInfo& update) override;

private:
    AppContext& m_context;
    std::function<QWidget*()> m_dialogParent;
    std::function<void()> m_exitProgram;
    std::unique_ptr<RemoteConfigController> m_config;
    std::unique_ptr<NoticeController> m_notices;
    std::unique_ptr<NoticeStartupStep> m_step;
    bool m_started = false;
};

} // namespace orvane
