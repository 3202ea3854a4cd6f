#pragma once

#include "store/bound_store.h"
#include "store/commands/settings_commands.h"
#include "ui/state/async_provider.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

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

inline constexpr int kDefaultSyncInterval = 300;
inline constexpr int kDefaultIdleThreshold = 10;

// The values the sync and idle section shows, as stored.
struct SyncIdleValues {
    bool cloudSync = false;
    int interval = kDefaultSyncInterval;
    bool idleEnabled = true;
    int threshold = kDefaultIdleThreshold;
    QStringList exempt;
};

// The sync and idle preferences as the settings section shows and changes them. The two sync values go through
// the sync service, which stores them. The switch shows the user's choice while the service's call runs (enabling
// includes a whole first sync), then what the store holds, so a refused or failed enable puts it back off. The
// idle values are written here and handed at once to the running aggregator, so that the next tick applies them.
// The values are read again at every sign-in or sign-out and whenever the change bus names the settings table (a
// sync, another window). Loading starts when made.
class SyncIdleState final : public AsyncProvider<SyncIdleValues> {
    Q_OBJECT
public:
    static constexpr std::array<int, 6> kIntervalChoices{60, 120, 300, 600, 900, 1800};
    static constexpr int kDefaultInterval = kDefaultSyncInterval;
    static constexpr int kDefaultThreshold = kDefaultIdleThreshold;
    static constexpr int kMinThreshold = 1;
    static constexpr int kMaxThreshold = 30;
    static const QStringList& presetKeywords(); // 35 media, reading and meeting keywords

    // sync and aggregator may be null (no sync service yet; a store without tracking).
    SyncIdleState(DatabaseWorker& store, UsageAggregator* aggregator, CloudSyncControl* sync,
                  QObject* parent = nullptr);

    bool loadFailed() const { return state().hasError(); } // the last read failed

    bool isCloudSyncEnabled() const { return m_wanted.value_or(values().cloudSync); }
    int syncIntervalSeconds() const { return values().interval; } // as stored, possibly outside the choices
    int shownIntervalChoice() const;                        // the stored value when a choice, else 300
    bool canToggleCloudSync() const;                        // a sync service and a signed-in user
    bool isToggling() const { return m_toggling; } // a call of the sync service runs

    bool idleDetectionEnabled() const { return values().idleEnabled; }
    int idleThresholdMinutes() const { return values().threshold; }
    const QStringList& exemptApps() const { return values().exempt; }
    DatabaseWorker& store() const { return m_store; }

    // Each returns normally or throws the failure of the write (the section shows it). The idle values shown
    // are those stored, read back in the write's job. A cloud-sync choice made while a call of the service runs
    // is kept and applied after it, by the first call's task, which also throws a failure of either.
    QCoro::Task<> setCloudSyncEnabled(bool on);
    QCoro::Task<> setSyncInterval(int seconds);
    QCoro::Task<> setIdleDetectionEnabled(bool on);
    QCoro::Task<> setIdleThresholdMinutes(int minutes); // clamped to 1..30
    // Through the store the exempt apps dialog was bound to (see bindToData).
    QCoro::Task<> setExemptApps(BoundStore store, QStringList entries);
    QCoro::Task<> useSystemPresets();

    // The applications used since the first day of the current month on every device, with their display
    // names, aliases and usage types.
    QCoro::Task<ExemptCandidates> loadExemptCandidates(const Clock& clock);

protected:
    QCoro::Task<SyncIdleValues> build() override;

private:
    struct IdleValues;
    const SyncIdleValues& values() const; // the defaults until the first read
    // Shows a value the caller has just stored, without reading it back.
    template<typename Change>
    void show(Change change);
    // Runs the idle write as a job, then shows what it stored and hands the policy to the aggregator.
    QCoro::Task<> writeIdle(BoundStore store, commands::SaveSettings save);
    void applyIdle(const IdleValues& values);

    DatabaseWorker& m_store;
    UsageAggregator* m_aggregator;
    CloudSyncControl* m_sync;
    bool m_toggling = false;
    std::optional<bool> m_wanted; // the user's latest choice while the sync service's calls run
};

} // namespace settings
} // namespace orvane
