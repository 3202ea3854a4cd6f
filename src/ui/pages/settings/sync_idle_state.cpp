#include "ui/pages/settings/sync_idle_state.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/setting_keys.h"
#include "store/database_worker.h"
#include "tracking/idle_policy.h"
#include "tracking/usage_aggregator.h"
#include "ui/pages/settings/cloud_sync_control.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace orvane::settings {

using namespace Qt::StringLiterals;

const QStringList& SyncIdleState::presetKeywords()
{
    static const QStringList presets{
        u"VLC"_s,     u"IINA"_s,        u"PotPlayer"_s, u"MPC-HC"_s,          u"mpv"_s,
        u"QuickTime"_s, u"Windows Media Player"_s, u"KMPlayer"_s, u"youtube"_s, u"bilibili"_s,
        u"netflix"_s, u"twitch"_s,      u"vimeo"_s,     u"iqiyi"_s,           u"youku"_s,
        u"tencent video"_s, u"v.qq.com"_s, u"Kindle"_s, u"Apple Books"_s,    u"calibre"_s,
        u"Kobo"_s,    u"weread"_s,      u"duokan"_s,    u"Zoom"_s,            u"Microsoft Teams"_s,
        u"Teams"_s,   u"Slack"_s,       u"Discord"_s,   u"Skype"_s,           u"Google Meet"_s,
        u"Webex"_s,   u"DingTalk"_s,    u"Feishu"_s,    u"WeCom"_s,           u"Tencent Meeting"_s,
    };
    return presets;
}

// The stored idle values and the policy they make, read together after an idle write.
struct SyncIdleState::IdleValues {
    bool enabled = true;
    int threshold = kDefaultThreshold;
    QStringList exempt;
    IdlePolicy policy;

    static IdleValues read(SqliteService& store)
    {
        return {store.getBoolSetting(setting_keys::kIdleDetectionEnabled, true),
                store.getIntSetting(setting_keys::kIdleThresholdMinutes, kDefaultThreshold),
                store.getStringListSetting(), IdlePolicy::fromSettings(store)};
    }
};

SyncIdleState::SyncIdleState(DatabaseWorker& store, UsageAggregator* aggregator, CloudSyncControl* sync,
                             QObject* parent)
    : AsyncProvider(parent), m_store(store), m_aggregator(aggregator), m_sync(sync)
{
    // A sign-in or sign-out may change what is stored (logging out clears every setting): read it again.
    if (m_sync)
        connect(m_sync, &CloudSyncControl::availabilityChanged, this, &SyncIdleState::invalidate);
    listenToTables(store.bus(), {u"app_settings"_s});
    invalidate();
}

QCoro::Task<SyncIdleValues> SyncIdleState::build()
{
    auto job = [](SqliteService& store) {
        const IdleValues idle = IdleValues::read(store);
        return SyncIdleValues{store.getBoolSetting(setting_keys::kCloudSyncEnabled, false),
                              store.getIntSetting(setting_keys::kSyncInterval, kDefaultInterval), idle.enabled,
                              idle.threshold, idle.exempt};
    };
    try {
        co_return co_await m_store.run(std::move(job));
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Sync and idle preferences could not be read"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
        throw;
    }
}

const SyncIdleValues& SyncIdleState::values() const
{
    static const SyncIdleValues defaults;
    return state().hasValue() ? *state().value() : defaults;
}

template<typename Change>
void SyncIdleState::show(Change change)
{
    SyncIdleValues shown = values();
    change(shown);
    publish(std::move(shown));
}

int SyncIdleState::shownIntervalChoice() const
{
    const int interval = values().interval;
    return std::ranges::find(kIntervalChoices, interval) != kIntervalChoices.end() ? interval : kDefaultInterval;
}

bool SyncIdleState::canToggleCloudSync() const
{
    return m_sync && m_sync->isSignedIn();
}

QCoro::Task<> SyncIdleState::setCloudSyncEnabled(bool on)
{
    if (!canToggleCloudSync() || m_toggling)
        co_return;
    m_toggling = true;
    emit changed();
    QPointer self(this);
    std::exception_ptr failure;
    try {
        if (on)
            co_await m_sync->enableCloudSync();
        else
            co_await m_sync->disableCloudSync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) // the section closed during the sync; the service finished on its own
        co_return;
    // The switch shows what the service stored, not what was asked for.
    std::optional<bool> stored;
    try {
        auto job = [](SqliteService& store) { return store.getBoolSetting(setting_keys::kCloudSyncEnabled, false); };
        stored = co_await m_store.run(std::move(job));
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    m_toggling = false;
    if (stored)
        show([on = *stored](SyncIdleValues& v) { v.cloudSync = on; });
    else
        emit changed();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SyncIdleState::setSyncInterval(int seconds)
{
    QPointer self(this);
    auto job = [seconds](SqliteService& store) { store.setIntSetting(setting_keys::kSyncInterval, seconds); };
    co_await m_store.run(std::move(job));
    if (!self)
        co_return;
    if (m_sync)
        m_sync->updateSyncInterval(seconds);
    show([seconds](SyncIdleValues& v) { v.interval = seconds; });
}

template<typename Write>
QCoro::Task<> SyncIdleState::writeIdle(Write write)
{
    QPointer self(this);
    auto job = [write = std::move(write)](SqliteService& store) {
        write(store);
        return IdleValues::read(store);
    };
    const IdleValues stored = co_await m_store.run(std::move(job));
    if (self)
        applyIdle(stored);
}

void SyncIdleState::applyIdle(const IdleValues& values)
{
    if (m_aggregator)
        m_aggregator->setIdlePolicy(values.policy);
    show([&values](SyncIdleValues& v) {
        v.idleEnabled = values.enabled;
        v.threshold = values.threshold;
        v.exempt = values.exempt;
    });
}

QCoro::Task<> SyncIdleState::setIdleDetectionEnabled(bool on)
{
    return writeIdle([on](SqliteService& store) { store.setBoolSetting(setting_keys::kIdleDetectionEnabled, on); });
}

QCoro::Task<> SyncIdleState::setIdleThresholdMinutes(int minutes)
{
    const int clamped = std::clamp(minutes, kMinThreshold, kMaxThreshold);
    return writeIdle([clamped](SqliteService& store) {
        store.setIntSetting(setting_keys::kIdleThresholdMinutes, clamped);
    });
}

QCoro::Task<> SyncIdleState::setExemptApps(QStringList entries)
{
    return writeIdle([entries](SqliteService& store) { store.setStringListSetting(entries); });
}

QCoro::Task<> SyncIdleState::useSystemPresets()
{
    return setExemptApps(presetKeywords());
}

QCoro::Task<ExemptCandidates> SyncIdleState::loadExemptCandidates(const Clock& clock)
{
    const QDate today = clock.now().date();
    CatalogueRange range;
    range.start = QDate(today.year(), today.month(), 1).startOfDay().toMSecsSinceEpoch();
    auto job = [range](SqliteService& store) {
        const QList<QVariantMap> rows = store.getAllAppsWithDurationAndType(range);
        const QHash<QString, QString> mappings = store.getAppCategoryMappings();

        ExemptCandidates result;
        for (const UsageType& type : store.getAllUsageTypes()) {
            result.typeLabels.insert(type.id, type.label);
            result.typeColors.insert(type.id, type.color.value_or(QString()).isEmpty() ? u"#9CA3AF"_s : *type.color);
        }
        for (const QVariantMap& row : rows) {
            ExemptAppItem item;
            item.key = row.value(u"key"_s).toString();
            const QString name = row.value(u"app_name"_s).toString();
            item.displayName = name.isEmpty() ? item.key : name;
            item.alias = store.getAliasByKey(u"app:"_s + item.key);
            item.seconds = row.value(u"duration"_s).toLongLong();
            const QString assigned = mappings.value(u"app:"_s + item.key, mappings.value(u"App:"_s + item.key));
            const QString rowType = row.value(u"type"_s).toString();
            item.typeId = !assigned.isEmpty() ? assigned : !rowType.isEmpty() ? rowType : u"default"_s;
            result.apps.append(item);
        }
        return result;
    };
    co_return co_await m_store.run(std::move(job));
}

} // namespace orvane::settings
