#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <array>
#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

class Clock;
class DatabaseWorker;
class UsageAggregator;

namespace settings {

class CloudSyncControl;

// An application used this month, as the exemption dialog lists it.
struct ExemptAppItem {
    QString key;
    QString displayName;
    std::optional<QString> alias;
    qint64 seconds = 0;
    QString typeId = u"default"_s;
};

// What the exemption dialog is opened with: this month's applications, and the labels and colour texts of the
// usage types by id.
struct ExemptCandidates {
    QList<ExemptAppItem> apps;
    QHash<QString, QString> typeLabels;
    QHash<QString, QString> typeColors;
};

// The sync and idle preferences as the settings section shows and changes them. The two sync values go through
// the sync service, which stores them; the switch shows what the store holds after the service's call, so a
// refused or failed enable leaves it off. The idle values are written here and handed at once to the running
// aggregator, so that the next tick applies them. Every sign-in or sign-out reads the values again.
class SyncIdleState final : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 6> kIntervalChoices{60, 120, 300, 600, 900, 1800};
    static constexpr int kDefaultInterval = 300;
    static constexpr int kDefaultThreshold = 10;
    static constexpr int kMinThreshold = 1;
    static constexpr int kMaxThreshold = 30;
    static const QStringList& presetKeywords(); // 35 media, reading and meeting keywords

    // sync and aggregator may be null (no sync service yet; a store without tracking).
    SyncIdleState(DatabaseWorker& store, UsageAggregator* aggregator, CloudSyncControl* sync,
                  QObject* parent = nullptr);

    // Reads every value in one job; a failing read leaves loadFailed() set.
    QCoro::Task<> load();
    bool loadFailed() const { return m_loadFailed; }

    bool isCloudSyncEnabled() const { return m_cloudSync; }
    int syncIntervalSeconds() const { return m_interval; } // as stored, possibly outside the choices
    int shownIntervalChoice() const;                        // the stored value when a choice, else 300
    bool canToggleCloudSync() const;                        // a sync service and a signed-in user
    bool isToggling() const { return m_toggling; }

    bool idleDetectionEnabled() const { return m_idleEnabled; }
    int idleThresholdMinutes() const { return m_threshold; }
    const QStringList& exemptApps() const { return m_exempt; }

    // Each returns normally or throws the failure of the write (the section shows it). The idle values shown
    // are those stored, read back in the write's job.
    QCoro::Task<> setCloudSyncEnabled(bool on);
    QCoro::Task<> setSyncInterval(int seconds);
    QCoro::Task<> setIdleDetectionEnabled(bool on);
    QCoro::Task<> setIdleThresholdMinutes(int minutes); // clamped to 1..30
    QCoro::Task<> setExemptApps(QStringList entries);
    QCoro::Task<> useSystemPresets();

    // The applications used since the first day of the current month on every device, with their display
    // names, aliases and usage types.
    QCoro::Task<ExemptCandidates> loadExemptCandidates(const Clock& clock);

signals:
    void changed();

private:
    struct IdleValues;
    // Runs the idle write as a job, then shows what it stored and hands the policy to the aggregator.
    template<typename Write>
    QCoro::Task<> writeIdle(Write write);
    void applyIdle(const IdleValues& values);

    DatabaseWorker& m_store;
    UsageAggregator* m_aggregator;
    CloudSyncControl* m_sync;
    bool m_loadFailed = false;
    bool m_cloudSync = false;
    int m_interval = kDefaultInterval;
    bool m_toggling = false;
    bool m_idleEnabled = true;
    int m_threshold = kDefaultThreshold;
    QStringList m_exempt;
};

} // namespace settings
} // namespace orvane
