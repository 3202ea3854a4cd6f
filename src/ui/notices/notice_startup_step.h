#pragma once

#include "ui/notices/app_update_dialog.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

class DatabaseWorker;
class NoticeController;
class RemoteConfigController;
class SyncControls;
class UrlOpener;
struct UpdateInfo;

// What the root application does once the backend client is ready: applies the remote configuration to sync
// (maintenance pauses it, an interval override replaces the period), then shows a forced-upgrade notice (and
// nothing after it), else a what's-new notice, then offers an optional update that the user has not skipped.
class NoticeStartupStep final : public QObject {
    Q_OBJECT
public:
    struct Deps {
        RemoteConfigController& config;
        NoticeController& notices;
        DatabaseWorker& store;
        std::function<SyncControls*()> sync;                       // none until the sync service exists
        std::function<QWidget*()> dialogParent;                    // none: no dialogs
        std::function<void(std::optional<UpdateInfo>)> setAvailableUpdate;
        std::function<AppUpdateDialog::Actions()> updateActions;
        UrlOpener& openLink;
        int settleMs = 500;
    };

    static inline const QString kSkippedVersionKey = u"skipped_update_version"_s;

    explicit NoticeStartupStep(Deps deps, QObject* parent = nullptr);

    // The whole step; never fails (a failure is printed and ends it).
    QCoro::Task<> run();
    // On return to the foreground and when shown from the tray: configuration and notices again.
    QCoro::Task<> refresh();
    void applyRemoteConfigToSync();
    QCoro::Task<> checkOptionalUpdate();

private:
    QCoro::Task<bool> loadNotices(); // false when the list could not be built

    Deps m_deps;
};

} // namespace orvane
