#pragma once

#include "core/records/device_overview.h"
#include "ui/pages/settings/account/sub_page.h"
#include "ui/pages/settings/devices/devices_context.h"
#include "ui/kit/keyed_list_model.h"
#include "ui/text/bi.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace orvane {

using namespace Qt::StringLiterals;

class BusySpinner;
class DeviceService;
class ListRow;
class Overlay;
class VirtualRowList;

// The settings section "Devices": the signed-in user's devices from the hosted registry, latest active first,
// this device marked, and per device a display alias, merging its data into this device, and remote logout
// and remote wipe (never offered for this device). Below the list it opens the login history.
class DevicesSection final : public QWidget {
    Q_OBJECT
public:
    // The menu entries of a device, in order.
    static inline const QString kAlias = u"alias"_s;
    static inline const QString kMerge = u"merge"_s;
    static inline const QString kLogout = u"logout"_s;
    static inline const QString kWipe = u"wipe"_s;

    explicit DevicesSection(DevicesContext context, PageOpener openPage = {}, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QList<DeviceOverview>>& devices() const { return m_devices; }
    QStringList menuEntries(const DeviceOverview& device) const;

    QCoro::Task<> loadDevices();
    void showDevices(QList<DeviceOverview> devices); // a list given without asking the registry (screenshots)
    // The menu's actions; each asks first.
    QCoro::Task<> editAlias(DeviceOverview device);
    QCoro::Task<> mergeDevice(DeviceOverview device);
    QCoro::Task<> remoteLogout(DeviceOverview device);
    QCoro::Task<> remoteWipe(DeviceOverview device);
    using RemoteRequest = QCoro::Task<> (DeviceService::*)(QString);
    // Sends a remote logout or wipe, then says it went out and reloads the list; a failure shows as an error.
    QCoro::Task<> sendRemoteRequest(RemoteRequest request, QString deviceId, Bi sentText, Bi failedTitle);
    void openLoginHistory();

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void restyle();
    void render(); // the loaded list into the controls made once
    QWidget* buildTile(const DeviceOverview& device, bool isThisDevice, QWidget* parent);
    static QString deviceLine(const DeviceOverview& device, const QDateTime& now);
    void runEntry(const DeviceOverview& device, const QString& entry);
    void message(const QString& text, bool failure);
    static void restoreMaintenance(const DevicesContext& context, bool paused);

    DevicesContext m_context;
    PageOpener m_openPage;
    QString m_thisDeviceId;
    std::optional<QList<DeviceOverview>> m_devices;
    bool m_loading = true;
    QVBoxLayout* m_layout;
    KeyedListModel<DeviceOverview> m_model{
        [](const DeviceOverview& d) { return d.deviceId; },
        [](const DeviceOverview& a, const DeviceOverview& b) {
            return a.name == b.name && a.deviceType == b.deviceType && a.lastActive == b.lastActive
                && a.platform == b.platform && a.alias == b.alias;
        }};
    BusySpinner* m_spinner = nullptr;
    QLabel* m_none = nullptr;
    VirtualRowList* m_list = nullptr;
    ListRow* m_history = nullptr;
};

} // namespace orvane
