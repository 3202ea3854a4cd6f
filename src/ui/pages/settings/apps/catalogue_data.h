#pragma once

#include "core/data_generation.h"
#include "store/bound_store.h"
#include "ui/pages/settings/apps/catalogue.h"
#include "ui/state/provider_base.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace orvane {

using namespace Qt::StringLiterals;

class Clock;
class DatabaseWorker;
class RefreshThrottle;

namespace settings {

// The state both presentations of a catalogue screen (dialog and page) share: the choices of tab, sort, time
// range and device, the search text, and the last loaded catalogue. A device or range change reloads from the
// store, and so does the change bus naming a table the catalogue shows, whether this screen, another one or a
// sync wrote it (keeping the scroll position; usage events, which tracking writes every few seconds, at most once
// every 30 seconds). The rest is derived from memory. A load whose results are no longer wanted (a newer load
// started meanwhile) assigns nothing, so the lists always belong to the device and range chosen last.
class CatalogueData : public ProviderBase {
    Q_OBJECT
public:
    static constexpr qint64 kUsageRefreshIntervalMs = 30'000;

    // extraTables: what the subclass reads besides the catalogue.
    CatalogueData(DatabaseWorker& store, const Clock& clock, const QSet<QString>& extraTables = {},
                  QObject* parent = nullptr);
    ~CatalogueData() override;

    DatabaseWorker& store() const { return m_store; }
    // The store as writes made from the shown lists see it: bound to the generation of the data the lists were
    // read from, so that an edit of the former data is refused once it has been cleared.
    BoundStore shownData(QString work) const { return BoundStore(m_store, m_shownGeneration, std::move(work)); }
    const Clock& clock() const { return m_clock; }

    // Reloads the catalogue (and what the subclass reads with it). preserveScroll tells the views to come
    // back to their scroll offset once the new list is drawn.
    QCoro::Task<> loadData(bool preserveScroll = false);
    void invalidate() override; // reloads keeping the scroll and the lists shown meanwhile, the devices too

    bool isLoading() const { return m_loading; }
    const QString& loadError() const { return m_error; } // empty unless the last load failed

    const QList<DeviceOverview>& devices() const { return m_snapshot.devices; }
    const QList<UsageType>& usageTypes() const { return m_snapshot.usageTypes; }
    const QList<AppManagementItem>& appItems() const { return m_snapshot.appItems; }
    const QList<AppManagementItem>& siteItems() const { return m_snapshot.siteItems; }
    bool tabsShown() const { return !appItems().isEmpty() && !siteItems().isEmpty(); }

    const QString& tab() const { return m_tab; } // "app" or "site"
    void setTab(const QString& tab);
    MappingSort sort() const { return m_sort; }
    void setSort(MappingSort sort);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    TimeRange timeRange() const { return m_timeRange; }
    QCoro::Task<> setTimeRange(TimeRange range); // and reloads
    const std::optional<QString>& selectedDeviceId() const { return m_deviceId; }
    QCoro::Task<> setSelectedDeviceId(std::optional<QString> deviceId); // and reloads
    QString selectedDeviceName() const; // "" when the device is not among the loaded ones

    // The items of the tab that pass the filter and the search, in the sort's order.
    QList<AppManagementItem> filteredItems() const;

    QString getTypeName(const QString& typeId) const;
    QColor getTypeColor(const QString& typeId) const;

signals:
    // changed(): redraw from the state
    void loadStarted(bool preserveScroll);    // the views note their scroll offset (or drop it)
    void loadFinished(bool preserveScroll);   // the views restore the noted offset
    void loadFailed(const QString& error);    // once per failed load, after its redraw

protected:
    // Shows a write of the item with this slug at once; the catalogue the bus then brings confirms it.
    void showItem(const QString& slug, const std::function<void(AppManagementItem&)>& change);

    virtual bool keepsItem(const AppManagementItem& item) const = 0;
    // A subclass that shows the daily limits has them read with the catalogue; applyLimits() receives them only
    // when the load is still the latest.
    virtual bool readsLimits() const { return false; }
    virtual void applyLimits(const QList<AppLimitRule>& limits) { Q_UNUSED(limits) }

private:
    // A quiet load leaves the lists shown until it ends (no loading state).
    QCoro::Task<> load(bool preserveScroll, bool quietly);

    DatabaseWorker& m_store;
    const Clock& m_clock;
    std::unique_ptr<RefreshThrottle> m_usageRefresh;
    CatalogueSnapshot m_snapshot;
    DataGeneration::Stamp m_shownGeneration; // that m_snapshot was read in
    quint64 m_generation = 0;
    bool m_loading = true;
    bool m_devicesLoaded = false;
    QString m_error;
    QString m_tab = u"app"_s;
    MappingSort m_sort = MappingSort::Duration;
    QString m_search;
    TimeRange m_timeRange = TimeRange::Month;
    std::optional<QString> m_deviceId;
};

} // namespace settings
} // namespace orvane
