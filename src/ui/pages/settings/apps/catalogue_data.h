#pragma once

#include "ui/pages/settings/apps/catalogue.h"

#include <QCoroTask>
#include <QObject>

#include <any>
#include <functional>

namespace orvane {

using namespace Qt::StringLiterals;

class Clock;
class DatabaseWorker;

namespace settings {

// The state both presentations of a catalogue screen (dialog and page) share: the choices of tab, sort, time
// range and device, the search text, and the last loaded catalogue. Only a device or range change and a write
// reload from the store; the rest is derived from memory. A load whose results are no longer wanted (a newer
// load started meanwhile) assigns nothing, so the lists always belong to the device and range chosen last.
class CatalogueData : public QObject {
    Q_OBJECT
public:
    CatalogueData(DatabaseWorker& store, const Clock& clock, QObject* parent = nullptr);

    DatabaseWorker& store() const { return m_store; }
    const Clock& clock() const { return m_clock; }

    // Reloads the catalogue (and what the subclass reads with it). preserveScroll tells the views to come
    // back to their scroll offset once the new list is drawn.
    QCoro::Task<> loadData(bool preserveScroll = false);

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
    void changed();                          // redraw from the state
    void loadStarted(bool preserveScroll);    // the views note their scroll offset (or drop it)
    void loadFinished(bool preserveScroll);   // the views restore the noted offset
    void loadFailed(const QString& error);    // once per failed load, after its redraw

protected:
    virtual bool keepsItem(const AppManagementItem& item) const = 0;
    // Reads what the subclass needs besides the catalogue, inside the load's job on the database worker (so it
    // must not touch this object); applyExtra() receives what it read only when the load is still the latest.
    using ExtraReader = std::function<std::any(SqliteService&)>;
    virtual ExtraReader extraReader() const { return {}; }
    virtual void applyExtra(std::any extra) { Q_UNUSED(extra) }

private:
    DatabaseWorker& m_store;
    const Clock& m_clock;
    CatalogueSnapshot m_snapshot;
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
