#include "ui/pages/settings/sync_idle_state.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "store/setting_keys.h"
#include "store/sqlite_service.h"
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

SyncIdleState::SyncIdleState(SqliteService& store, UsageAggregator* aggregator, CloudSyncControl* sync,
                             QObject* parent)
    : QObject(parent), m_store(store), m_aggregator(aggregator), m_sync(sync)
{
    if (m_sync)
        connect(m_sync, &CloudSyncControl::availabilityChanged, this, &SyncIdleState::changed);
}

void SyncIdleState::load()
{
    try {
        m_cloudSync = m_store.getBoolSetting(setting_keys::kCloudSyncEnabled, false);
        m_interval = m_store.getIntSetting(setting_keys::kSyncInterval, kDefaultInterval);
        m_idleEnabled = m_store.getBoolSetting(setting_keys::kIdleDetectionEnabled, true);
        m_threshold = m_store.getIntSetting(setting_keys::kIdleThresholdMinutes, kDefaultThreshold);
        m_exempt = m_store.getStringListSetting();
        m_loadFailed = false;
    } catch (const std::exception& e) {
        m_loadFailed = true;
        AppLogService::logSystem(u"Sync and idle preferences could not be read"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
    emit changed();
}

int SyncIdleState::shownIntervalChoice() const
{
    return std::ranges::find(kIntervalChoices, m_interval) != kIntervalChoices.end() ? m_interval
                                                                                     : kDefaultInterval;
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
    m_toggling = false;
    // The switch shows what the service stored, not what was asked for.
    try {
        m_cloudSync = m_store.getBoolSetting(setting_keys::kCloudSyncEnabled, false);
    } catch (const std::exception&) {
    }
    emit changed();
    if (failure)
        std::rethrow_exception(failure);
}

void SyncIdleState::setSyncInterval(int seconds)
{
    m_store.setIntSetting(setting_keys::kSyncInterval, seconds);
    if (m_sync)
        m_sync->updateSyncInterval(seconds);
    m_interval = seconds;
    emit changed();
}

void SyncIdleState::setIdleDetectionEnabled(bool on)
{
    m_store.setBoolSetting(setting_keys::kIdleDetectionEnabled, on);
    m_idleEnabled = m_store.getBoolSetting(setting_keys::kIdleDetectionEnabled, true);
    applyIdlePolicy();
    emit changed();
}

void SyncIdleState::setIdleThresholdMinutes(int minutes)
{
    m_store.setIntSetting(setting_keys::kIdleThresholdMinutes, std::clamp(minutes, kMinThreshold, kMaxThreshold));
    m_threshold = m_store.getIntSetting(setting_keys::kIdleThresholdMinutes, kDefaultThreshold);
    applyIdlePolicy();
    emit changed();
}

void SyncIdleState::setExemptApps(const QStringList& entries)
{
    m_store.setStringListSetting(entries);
    m_exempt = m_store.getStringListSetting();
    applyIdlePolicy();
    emit changed();
}

void SyncIdleState::useSystemPresets()
{
    setExemptApps(presetKeywords());
}

void SyncIdleState::applyIdlePolicy()
{
    if (m_aggregator)
        m_aggregator->setIdlePolicy(IdlePolicy::fromSettings(m_store));
}

ExemptCandidates SyncIdleState::loadExemptCandidates(const Clock& clock)
{
    const QDate today = clock.now().date();
    CatalogueRange range;
    range.start = QDate(today.year(), today.month(), 1).startOfDay().toMSecsSinceEpoch();
    const QList<QVariantMap> rows = m_store.getAllAppsWithDurationAndType(range);
    const QHash<QString, QString> mappings = m_store.getAppCategoryMappings();

    ExemptCandidates result;
    for (const UsageType& type : m_store.getAllUsageTypes()) {
        result.typeLabels.insert(type.id, type.label);
        result.typeColors.insert(type.id, type.color.value_or(QString()).isEmpty() ? u"#9CA3AF"_s : *type.color);
    }
    for (const QVariantMap& row : rows) {
        ExemptAppItem item;
        item.key = row.value(u"key"_s).toString();
        const QString name = row.value(u"app_name"_s).toString();
        item.displayName = name.isEmpty() ? item.key : name;
        item.alias = m_store.getAliasByKey(u"app:"_s + item.key);
        item.seconds = row.value(u"duration"_s).toLongLong();
        const QString assigned = mappings.value(u"app:"_s + item.key, mappings.value(u"App:"_s + item.key));
        const QString rowType = row.value(u"type"_s).toString();
        item.typeId = !assigned.isEmpty() ? assigned : !rowType.isEmpty() ? rowType : u"default"_s;
        result.apps.append(item);
    }
    return result;
}

} // namespace orvane::settings
