#pragma once

#include <QCoroTask>
#include <QObject>

namespace orvane {

class RemoteConfigService;
struct UpdateInfo;

// What the pages and the title bar reach of the remote configuration and the update dialog. The root
// application sets up the one implementation and hands it to the `AppContext`; `configChanged` follows every
// fetch of the configuration.
class RemoteUpdates : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The fetched (or cached) configuration; none before the first fetch was set up.
    virtual const RemoteConfigService* configService() const = 0;
    virtual QCoro::Task<> refreshConfig() = 0;
    // The update dialog for an offered update (the title bar's badge, the settings page's check).
    virtual void openUpdateDialog(const UpdateInfo& update) = 0;

signals:
    void configChanged();
};

} // namespace orvane
