#include "ui/pages/settings/apps/catalogue_data.h"

#include "core/clock.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "ui/kit/usage_type_color.h"
#include "ui/pages/home/refresh_throttle.h"
#include "ui/text/user_error_text.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace orvane::settings {

CatalogueData::CatalogueData(DatabaseWorker& store, const Clock& clock, const QSet<QString>& extraTables,
                             QObject* parent)
    : ProviderBase(parent), m_store(store), m_clock(clock),
      m_usageRefresh(std::make_unique<RefreshThrottle>(clock, kUsageRefreshIntervalMs, [this] { invalidate(); })),
      m_shownGeneration(store.dataGeneration().stamp())
{
    listenToTables(store.bus(), QSet<QString>{u"usage_types"_s, u"app_usage_types"_s, u"slug_aliases"_s}.unite(extraTables));
    connect(&store.bus(), &ChangeBus::tablesChanged, this, [this](const QSet<QString>& tables) {
        if (tables.contains(u"usage_events"_s))
            m_usageRefresh->request();
    });
}

CatalogueData::~CatalogueData() = default;

void CatalogueData::invalidate()
{
    m_devicesLoaded = false; // a sync may have brought another device
    spawn(load(true, true), u"catalogue.reload"_s);
}

QCoro::Task<> CatalogueData::loadData(bool preserveScroll)
{
    return load(preserveScroll, false);
}

QCoro::Task<> CatalogueData::load(bool preserveScroll, bool quietly)
{
    const quint64 generation = ++m_generation;
    m_loading = m_loading || !quietly;
    emit loadStarted(preserveScroll);
    emit changed();
    QPointer self(this);
    std::optional<CatalogueSnapshot> snapshot;
    std::optional<QList<AppLimitRule>> limits;
    std::optional<DataGeneration::Stamp> readIn;
    QString error;
    // The device list is read by the first load and by those the change bus starts: only other devices' data,
    // which a sync brings, changes it.
    const bool withDevices = !m_devicesLoaded;
    try {
        const QDateTime now = m_clock.now();
        const std::optional<qint64> startMs = timeRangeStartMs(m_timeRange, now);
        CatalogueScreenQuestion question{{startMs, std::nullopt, m_deviceId}, withDevices, readsLimits()};
        auto read = readInGeneration(std::move(question));
        auto [stamp, answer] = co_await m_store.run(std::move(read));
        readIn = std::move(stamp);
        limits = std::move(answer.limits);
        snapshot = catalogueSnapshot(answer, now);
    } catch (const std::exception& e) {
        error = userErrorText(e);
        snapshot.reset(); // nothing of a failed load is shown
    }
    // A newer load (another range or device, a write) may have started meanwhile: only its lists are shown.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    m_error = error;
    if (snapshot) {
        if (!withDevices)
            snapshot->devices = m_snapshot.devices;
        m_devicesLoaded = true;
        m_snapshot = std::move(*snapshot);
        m_shownGeneration = std::move(*readIn);
        if (limits)
            applyLimits(*limits);
        if (m_snapshot.appItems.isEmpty() && !m_snapshot.siteItems.isEmpty())
            m_tab = u"site"_s;
    }
    emit changed();
    if (!error.isEmpty())
        emit loadFailed(error);
    emit loadFinished(preserveScroll && snapshot.has_value());
}

void CatalogueData::showItem(const QString& slug, const std::function<void(AppManagementItem&)>& change)
{
    for (QList<AppManagementItem>* items : {&m_snapshot.appItems, &m_snapshot.siteItems}) {
        for (AppManagementItem& item : *items) {
            if (item.slug == slug) {
                change(item);
                item.findAgain();
            }
        }
    }
    emit changed();
}

void CatalogueData::setTab(const QString& tab)
{
    m_tab = tab;
    emit changed();
}

void CatalogueData::setSort(MappingSort sort)
{
    m_sort = sort;
    emit changed();
}

void CatalogueData::setSearch(const QString& text)
{
    m_search = text;
    emit changed();
}

QCoro::Task<> CatalogueData::setTimeRange(TimeRange range)
{
    m_timeRange = range;
    return loadData(false);
}

QCoro::Task<> CatalogueData::setSelectedDeviceId(std::optional<QString> deviceId)
{
    m_deviceId = std::move(deviceId);
    return loadData(false);
}

QString CatalogueData::selectedDeviceName() const
{
    for (const DeviceOverview& device : devices()) {
        if (m_deviceId && device.deviceId == *m_deviceId)
            return device.displayName();
    }
    return {};
}

QList<AppManagementItem> CatalogueData::filteredItems() const
{
    const QList<AppManagementItem>& source = m_tab == u"app" ? appItems() : siteItems();
    QList<AppManagementItem> kept;
    kept.reserve(source.size());
    for (const AppManagementItem& item : source) {
        if (keepsItem(item))
            kept.append(item);
    }
    return searchAndSort(kept, m_search, m_sort);
}

QString CatalogueData::getTypeName(const QString& typeId) const
{
    for (const UsageType& type : usageTypes()) {
        if (type.id == typeId)
            return type.label;
    }
    return typeId;
}

QColor CatalogueData::getTypeColor(const QString& typeId) const
{
    for (const UsageType& type : usageTypes()) {
        if (type.id == typeId)
            return parseUsageTypeColor(type.color);
    }
    return parseUsageTypeColor(std::nullopt);
}

} // namespace orvane::settings
