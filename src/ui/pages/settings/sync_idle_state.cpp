#include "ui/pages/settings/sync_idle_state.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "store/setting_keys.h"
#include "store/commands/settings_commands.h"
#include "store/database_worker.h"
#include "store/queries/catalogue_query.h"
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

namespace {

// The idle settings, read together after an idle write.
SettingsQuestion idleQuestion()
{
    return {{}, {{setting_keys::kIdleDetectionEnabled, true}},
            {{setting_keys::kIdleThresholdMinutes, SyncIdleState::kDefaultThreshold}}, true};
}

} // namespace

// The stored idle values and the policy they make.
struct SyncIdleState::IdleValues {
    bool enabled = true;
    int threshold = kDefaultThreshold;
    QStringList exempt;
    IdlePolicy policy;

    static IdleValues from(const SettingsAnswer& stored)
    {
        const bool enabled = stored.flag(setting_keys::kIdleDetectionEnabled);
        const int threshold = stored.number(setting_keys::kIdleThresholdMinutes);
        return {enabled, threshold, stored.idleExemptApps,
                IdlePolicy::fromValues(enabled, threshold, stored.idleExemptApps)};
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
    SettingsQuestion question = idleQuestion();
    question.flags.append({setting_keys::kCloudSyncEnabled, false});
    question.numbers.append({setting_keys::kSyncInterval, kDefaultInterval});
    try {
        const SettingsAnswer stored = co_await m_store.run(std::move(question));
        const IdleValues idle = IdleValues::from(stored);
        co_return SyncIdleValues{stored.flag(setting_keys::kCloudSyncEnabled),
                                 stored.number(setting_keys::kSyncInterval), idle.enabled, idle.threshold, idle.exempt};
    } catch (const std::exception& e) {
        logWorkFailure(u"Sync and idle preferences could not be read"_s, u"system"_s, e);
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
    if (!canToggleCloudSync())
        co_return;
    m_wanted = on;
    emit changed(); // the switch shows the choice at once; enabling runs a whole first sync
    if (m_toggling) // the running call takes the new choice up when it ends
        co_return;
    m_toggling = true;
    QPointer self(this);
    std::exception_ptr failure;
    try {
        for (bool asked = on;; asked = *m_wanted) {
            if (asked)
                co_await m_sync->enableCloudSync();
            else
                co_await m_sync->disableCloudSync();
            if (!self) // the section closed during the sync; the service finished on its own
                co_return;
            if (*m_wanted == asked)
                break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Once the calls are done the switch shows what the service stored: a failed call puts it back.
    std::optional<bool> stored;
    try {
        SettingsQuestion question{{}, {{setting_keys::kCloudSyncEnabled, false}}};
        stored = (co_await m_store.run(std::move(question))).flag(setting_keys::kCloudSyncEnabled);
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    m_toggling = false;
    m_wanted.reset();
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
    commands::SaveSettings save{.numbers = {{setting_keys::kSyncInterval, seconds}}};
    co_await m_store.run(std::move(save));
    if (!self)
        co_return;
    if (m_sync)
        m_sync->updateSyncInterval(seconds);
    show([seconds](SyncIdleValues& v) { v.interval = seconds; });
}

QCoro::Task<> SyncIdleState::writeIdle(BoundStore store, commands::SaveSettings save)
{
    QPointer self(this);
    save.readBack = idleQuestion();
    const IdleValues stored = IdleValues::from(co_await store.run(std::move(save)));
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
    return writeIdle(BoundStore(m_store, u"idle settings"_s), {.flags = {{setting_keys::kIdleDetectionEnabled, on}}});
}

QCoro::Task<> SyncIdleState::setIdleThresholdMinutes(int minutes)
{
    const int clamped = std::clamp(minutes, kMinThreshold, kMaxThreshold);
    return writeIdle(BoundStore(m_store, u"idle settings"_s), {.numbers = {{setting_keys::kIdleThresholdMinutes, clamped}}});
}

QCoro::Task<> SyncIdleState::setExemptApps(BoundStore store, QStringList entries)
{
    return writeIdle(std::move(store), {.idleExemptApps = entries});
}

QCoro::Task<> SyncIdleState::useSystemPresets()
{
    return setExemptApps(BoundStore(m_store, u"idle settings"_s), presetKeywords());
}

QCoro::Task<ExemptCandidates> SyncIdleState::loadExemptCandidates(const Clock& clock)
{
    const QDate today = clock.now().date();
    CatalogueRange range;
    range.start = QDate(today.year(), today.month(), 1).startOfDay().toMSecsSinceEpoch();
    CatalogueScreenQuestion question{range, false, false};
    const CatalogueScreenAnswer stored = co_await m_store.run(std::move(question));
    ExemptCandidates result;
    for (const UsageType& type : stored.usageTypes) {
        result.typeLabels.insert(type.id, type.label);
        result.typeColors.insert(type.id, type.color.value_or(QString()).isEmpty() ? u"#9CA3AF"_s : *type.color);
    }
    for (const CatalogueEntry& app : stored.usage.apps) {
        ExemptAppItem item;
        item.key = app.key;
        item.displayName = app.appName.isEmpty() ? item.key : app.appName;
        if (const auto alias = stored.appAliases.constFind(app.key); alias != stored.appAliases.cend())
            item.alias = *alias;
        item.seconds = app.seconds;
        const QString assigned
            = stored.assignments.value(u"app:"_s + item.key, stored.assignments.value(u"App:"_s + item.key));
        item.typeId = !assigned.isEmpty() ? assigned : !app.type.isEmpty() ? app.type : u"default"_s;
        result.apps.append(item);
    }
    co_return result;
}

} // namespace orvane::settings
