#include "tracking/usage_aggregator.h"

#include "core/clock.h"
#include "core/failure_log.h"
#include "core/platform_id.h"
#include "core/text_limits.h"
#include "platform/foreground_source.h"
#include "platform/idle_source.h"
#include "tracking/app_keys.h"
#include "tracking/browser_detection.h"

#include <QUrl>

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kTickInterval = 1s;
constexpr qint64 kShortSwitchMs = 3'000;
constexpr qint64 kLongestSegmentMs = 600'000;
constexpr qint64 kShortestEventSeconds = 3;
// A tick this much later than the previous one means the machine slept or the loop stalled.
constexpr qint64 kMaxTickGapMs = 30'000;

const QString kIdleCategory = u"idle"_s;

bool isSameDay(qint64 aMs, qint64 bMs)
{
    return QDateTime::fromMSecsSinceEpoch(aMs).date() == QDateTime::fromMSecsSinceEpoch(bMs).date();
}

std::optional<QString> hostOf(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    return parsed.host();
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

// Names and titles are whatever a process chose to call itself: cut before anything keys or keeps them, so
// that a multi-megabyte title cannot bloat the events.
ForegroundInfo bounded(ForegroundInfo info)
{
    for (std::optional<QString>* text : {&info.appName, &info.executablePath}) {
        if (*text)
            **text = text_limits::cut(**text, text_limits::kShort);
    }
    info.windowTitle = text_limits::cut(info.windowTitle, text_limits::kShort);
    return info;
}

} // namespace

UsageAggregator::UsageAggregator(ForegroundSource& foreground, IdleSource& idle, const Clock& clock,
                                 const DataGeneration& generation, QString deviceId, QString deviceName,
                                 SiteNameLookup siteNameLookup, QObject* parent)
    : QObject(parent)
    , m_foreground(foreground)
    , m_idle(idle)
    , m_clock(clock)
    , m_generation(generation)
    , m_deviceId(std::move(deviceId))
    , m_deviceName(std::move(deviceName))
    , m_siteNameLookup(std::move(siteNameLookup))
    , m_timer(clock.createTimer())
    , m_dayMarkerMs(clock.nowMs())
{
    m_timer->setCallback([this] {
        try {
            tick();
        } catch (const std::exception& e) {
            logWorkFailure(u"Usage tick failed"_s, u"system"_s, e);
        }
    });
}

UsageAggregator::~UsageAggregator() = default;

void UsageAggregator::start()
{
    if (isRunning())
        return;
    m_lastTickMs.reset();
    m_timer->start(kTickInterval);
}

void UsageAggregator::stop()
{
    if (!isRunning())
        return;
    m_timer->stop();
    closeSegment(m_clock.nowMs());
    m_lastTickMs.reset();
}

bool UsageAggregator::isRunning() const
{
    return m_timer->isActive();
}

void UsageAggregator::setIdlePolicy(IdlePolicy policy)
{
    m_idlePolicy = std::move(policy);
}

void UsageAggregator::tick()
{
    const qint64 nowMs = m_clock.nowMs();
    if (m_lastTickMs && (nowMs - *m_lastTickMs > kMaxTickGapMs || nowMs < *m_lastTickMs)) {
        // Nothing was observed since the previous tick, so the open segment ends there.
        closeSegment(*m_lastTickMs);
        m_idleFlag = false;
    }
    m_lastTickMs = nowMs;

    bool idle = false;
    if (m_idlePolicy.enabled) {
        const std::optional<int> seconds = m_idle.idleSeconds();
        idle = seconds ? *seconds >= m_idlePolicy.thresholdSeconds : m_idleFlag;
    }
    std::optional<ForegroundInfo> sample;
    if (!idle || !m_idlePolicy.exemptApps.isEmpty()) {
        if (std::optional<ForegroundInfo> raw = m_foreground.sample())
            sample = bounded(std::move(*raw));
    }
    if (idle && sample
        && m_idlePolicy.exempts(pickAppKey(sample->appName, sample->executablePath, sample->windowTitle),
                                sample->appName, sample->windowTitle))
        idle = false;

    if (idle)
        handleIdleState(nowMs);
    else
        handleActive(nowMs, sample);
}

void UsageAggregator::handleActive(qint64 nowMs, const std::optional<ForegroundInfo>& sample)
{
    if (m_idleFlag) {
        if (m_segment && m_segment->category == kIdleCategory)
            closeSegment(nowMs);
        m_idleFlag = false;
    }
    if (!isSameDay(nowMs, m_dayMarkerMs)) {
        closeSegment(nowMs);
        m_dayMarkerMs = nowMs;
    }
    if (m_segment && nowMs - m_segment->startMs >= kLongestSegmentMs) {
        emitCurrent(nowMs);
        m_segment->startMs = nowMs;
    }
    if (!sample)
        return;

    if (m_activeSite && m_wsConnected && isFreshTabReport(m_lastTabReportMs, nowMs) && isBrowserWindow(*sample)) {
        switchIfNeeded(nowMs, u"site"_s, *m_activeSite, m_activeSiteTitle, sample->appName);
        return;
    }
    const QString key = pickAppKey(sample->appName, sample->executablePath, sample->windowTitle);
    switchIfNeeded(nowMs, u"app"_s, key, nonEmpty(sample->windowTitle.trimmed()), sample->appName);
}

void UsageAggregator::handleIdleState(qint64 nowMs)
{
    const bool idleSegmentOpen = m_segment && m_segment->category == kIdleCategory;
    if (m_idleFlag && idleSegmentOpen)
        return;
    if (m_segment && !idleSegmentOpen)
        closeSegment(nowMs);
    m_segment = Segment{kIdleCategory, u"system_idle"_s, u"System Idle"_s, u"Away from keyboard"_s, nowMs,
                        m_generation.stamp()};
    m_idleFlag = true;
}

void UsageAggregator::switchIfNeeded(qint64 nowMs, const QString& category, const QString& key,
                                     const std::optional<QString>& title, const std::optional<QString>& appName)
{
    const std::optional<QString> newTitle = nonEmpty(title);
    if (m_segment && m_segment->category == category && m_segment->key == key) {
        if (newTitle)
            m_segment->title = newTitle;
        if (!m_segment->appName && appName)
            m_segment->appName = appName;
        return;
    }
    if (m_segment && nowMs - m_segment->startMs < kShortSwitchMs) {
        // A quick pass through another window: the segment keeps its start and takes the new identity.
        m_segment->category = category;
        m_segment->key = key;
        m_segment->appName = appName;
        if (newTitle)
            m_segment->title = newTitle;
        return;
    }
    closeSegment(nowMs);
    m_segment = Segment{category, key, appName, title, nowMs, m_generation.stamp()};
}

void UsageAggregator::setActiveSite(const QString& url, const std::optional<QString>& title)
{
    const std::optional<QString> host = hostOf(url);
    if (!host)
        return;
    const qint64 nowMs = m_clock.nowMs();
    m_lastTabReportMs = nowMs;
    m_activeSite = host;
    if (const auto newTitle = nonEmpty(title))
        m_activeSiteTitle = newTitle;
    if (m_segment && m_segment->category == u"site")
        switchIfNeeded(nowMs, u"site"_s, *host, title, std::nullopt);
}

void UsageAggregator::setWsConnected(bool connected)
{
    m_wsConnected = connected;
    if (!connected)
        m_lastTabReportMs.reset();
}

void UsageAggregator::closeSegment(qint64 endMs)
{
    emitCurrent(endMs);
    m_segment.reset();
}

void UsageAggregator::emitCurrent(qint64 endMs)
{
    if (!m_segment)
        return;
    cutAtClear(*m_segment);
    const qint64 seconds = (endMs - m_segment->startMs) / 1000;
    if (seconds < kShortestEventSeconds)
        return;

    UsageEvent event;
    event.platform = kPlatformValue;
    event.deviceId = m_deviceId;
    event.deviceName = m_deviceName;
    event.deviceType = u"desktop"_s;
    event.category = m_segment->category;
    event.key = m_segment->key;
    if (m_segment->category == u"site")
        event.appName = siteName(m_segment->key);
    else
        event.appName = nonEmpty(m_segment->appName).value_or(nonEmpty(m_segment->title).value_or(m_segment->key));
    event.title = m_segment->title;
    event.startTime = QDateTime::fromMSecsSinceEpoch(m_segment->startMs, Qt::UTC);
    event.endTime = QDateTime::fromMSecsSinceEpoch(endMs, Qt::UTC);
    event.durationSeconds = seconds;
    emit usageEvent(event, m_segment->generation);
}

void UsageAggregator::cutAtClear(Segment& segment) const
{
    if (segment.generation.isCurrent())
        return;
    // The stamp before the start: should another clear come between the two, the start is the later clear's and
    // the stamp has ended already, so the event is refused rather than written with a start too early.
    segment.generation = m_generation.stamp();
    segment.startMs = std::max(segment.startMs, m_generation.startedAtMs());
}

QString UsageAggregator::siteName(const QString& host) const
{
    try {
        if (m_siteNameLookup) {
            if (const auto name = nonEmpty(m_siteNameLookup(host)))
                return *name;
        }
    } catch (const std::exception& e) {
        logWorkFailure(u"Site mapping lookup error"_s, u"system"_s, e);
    }
    if (host.isEmpty())
        return u"Unknown Site"_s;
    return host.startsWith(u"www.") ? host.mid(4) : host;
}

} // namespace orvane
