#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

class BackendClient;
class Clock;
class Timer;

// A few usage events of the signed-in user (app opened, page shown, task created, feedback sent, background
// sync completed), queued in memory and uploaded to "analytics_events" by 50 every 30 s. Events of a signed-out
// user are not recorded; a change of user drops the queued events of the one before, so nobody's events are
// sent under another's session. While held (another account signed in over local data whose owner is not yet
// settled) nothing is recorded or sent. The queue is capped and a batch that keeps failing is given up.
class AnalyticsService final : public QObject {
    Q_OBJECT
public:
    AnalyticsService(BackendClient& client, const Clock& clock, QString deviceId, QObject* parent = nullptr);
    ~AnalyticsService() override;

    static constexpr int kBatchSize = 50;
    static constexpr int kFlushPeriodMs = 30'000;
    static constexpr int kMaxQueued = 1000;   // the oldest events go first beyond this
    static constexpr int kMaxAttempts = 5;    // uploads of one batch before it is dropped

    QString platform;

    // Reads the version, follows the signed-in user and starts the periodic flush.
    void init();

    void track(const QString& eventName, const std::optional<QJsonObject>& properties = std::nullopt);
    void trackAppOpen();
    void trackPageView(const QString& page);
    void trackTaskCreated(const QString& taskId);
    void trackFeatureUsed();
    void trackSyncCompleted(int tableCount);

    // Uploads at most one batch. Never fails.
    QCoro::Task<> flush();

    void setHeld(bool held) { m_held = held; }

    qsizetype queuedCount() const { return m_queue.size(); }

private:
    struct Queued {
        QJsonObject row;
        int attempts = 0;
    };

    void setUser(const QString& userId);

    BackendClient& m_client;
    const Clock& m_clock;
    QString m_deviceId;
    QString m_appVersion = u"unknown"_s;
    QString m_userId;
    QList<Queued> m_queue;
    std::unique_ptr<Timer> m_timer;
    bool m_held = false;
};

} // namespace orvane
