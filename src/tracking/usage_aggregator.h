#pragma once

#include "core/data_generation.h"
#include "core/records/usage_event.h"
#include "tracking/idle_policy.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class Clock;
class ForegroundSource;
class IdleSource;
class Timer;
struct ForegroundInfo;

// Samples the foreground window and the idle time once a second and turns them into usage events: one open
// segment of the same application, website or idleness, closed on a switch, when the user goes idle or comes
// back, at the first tick of a new day and every 10 minutes. Closed segments of at least 3 seconds are emitted
// through usageEvent, with the generation of the local data they belong to: a segment open while the data was
// cleared is cut at the clear, as what came before went with the cleared data.
class UsageAggregator final : public QObject {
    Q_OBJECT
public:
    // Display name of a website host; may throw, may answer nothing.
    using SiteNameLookup = std::function<std::optional<QString>(const QString& host)>;

    // The generation is the store's (see DatabaseWorker::dataGeneration) and outlives the aggregator.
    UsageAggregator(ForegroundSource& foreground, IdleSource& idle, const Clock& clock,
                    const DataGeneration& generation, QString deviceId, QString deviceName,
                    SiteNameLookup siteNameLookup, QObject* parent = nullptr);
    ~UsageAggregator() override;

    void start();
    void stop(); // emits the open segment
    bool isRunning() const;

    void tick();

    // A tab report of the browser extension; title is empty when the tab has none.
    void setActiveSite(const QString& url, const std::optional<QString>& title);
    void setWsConnected(bool connected);
    void setIdlePolicy(IdlePolicy policy);

signals:
    void usageEvent(const orvane::UsageEvent& event, const orvane::DataGeneration::Stamp& generation);

private:
    struct Segment {
        QString category;
        QString key;
        std::optional<QString> appName;
        std::optional<QString> title;
        qint64 startMs;
        DataGeneration::Stamp generation; // of the local data the segment began in
    };

    void handleActive(qint64 nowMs, const std::optional<ForegroundInfo>& sample);
    void handleIdleState(qint64 nowMs);
    void switchIfNeeded(qint64 nowMs, const QString& category, const QString& key,
                        const std::optional<QString>& title, const std::optional<QString>& appName);
    void closeSegment(qint64 endMs);
    void emitCurrent(qint64 endMs);
    // The data cleared while the segment was open took the part before the clear with it: what is left of the
    // segment starts at the clear, in the new generation.
    void cutAtClear(Segment& segment) const;
    QString siteName(const QString& host) const;

    ForegroundSource& m_foreground;
    IdleSource& m_idle;
    const Clock& m_clock;
    const DataGeneration& m_generation;
    QString m_deviceId;
    QString m_deviceName;
    SiteNameLookup m_siteNameLookup;
    IdlePolicy m_idlePolicy;
    std::unique_ptr<Timer> m_timer;

    std::optional<Segment> m_segment;
    qint64 m_dayMarkerMs;
    std::optional<qint64> m_lastTickMs;
    bool m_idleFlag = false;
    bool m_wsConnected = false;
    std::optional<qint64> m_lastTabReportMs;
    std::optional<QString> m_activeSite;
    std::optional<QString> m_activeSiteTitle;
};

} // namespace orvane
