#pragma once

#include "core/records/activity_block.h"
#include "core/records/usage_event.h"
#include "store/bound_store.h"
#include "ui/pages/home/home_data.h"
#include "ui/pages/settings/categories/category_color_state.h"
#include "ui/state/async_provider.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <memory>

namespace orvane {

class Clock;
class DatabaseWorker;
class ChangeBus;
class RefreshThrottle;

// Rebuilds a past day's activity blocks from its usage events; empty when the analysis services are absent.
using BlockRegenerator = std::function<QCoro::Task<>(QDateTime day)>;

// The state behind the home page: one calendar day's timeline (tasks, activity, one track per device), its
// totals, the task categories and the open todos. It reads the day again when the change bus names one of its
// tables: at once for the task tables, whichever day is shown (the todos are the same on every day); for the
// others only while the current day is shown, at most once every 5 seconds and once more after the last event of
// a burst. Task actions show the new status at once and write it; the bus brings the rest, as for a change made
// elsewhere; a failed write puts the previous status back. Only the latest load publishes.
class HomeDataState final : public AsyncProvider<HomeData> {
    Q_OBJECT
public:
    // The category colours come from `colors` (the app's category colour state); without it no category has a
    // colour of its own.
    HomeDataState(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, BlockRegenerator regenerateBlocks = {},
                  CategoryColorSource colors = {}, QObject* parent = nullptr);
    ~HomeDataState() override;

    // Shows another day; the last data stay until it has loaded.
    QCoro::Task<> updateDate(QDateTime date);
    void selectDevice(const QString& name);

    DatabaseWorker& store() const { return m_store; }

    // Each sets the status at once and writes it; a failed write throws after the status is restored.
    QCoro::Task<> startTask(QString id);
    QCoro::Task<> pauseTask(QString id);
    QCoro::Task<> resumeTask(QString id);
    // Through the store the completion question was bound to (see bindToData).
    QCoro::Task<> completeTask(BoundStore store, QString id);

    // What a set of changed tables on the change bus does (see the class comment).
    void tablesChanged(const QSet<QString>& tables);

    // The data now held; none while the first load runs or when the state is an error.
    const HomeData* heldData() const;
    const QDateTime& requestedDay() const { return m_requestedDay; }
    bool isShowingToday() const;

    static constexpr qint64 kTrackRefreshIntervalMs = 5'000;
    static inline const QSet<QString> kTaskTables{u"tasks"_s, u"task_sessions"_s};
    static inline const QSet<QString> kWatchedTables{u"tasks"_s, u"task_sessions"_s, u"usage_events"_s,
                                                     u"usage_types"_s, u"activity_blocks"_s};

protected:
    QCoro::Task<HomeData> build() override;

private:
    QCoro::Task<HomeData> fetchData(QDateTime date);
    // Redraws the timeline and totals from the store; withTasks, the categories and todos too.
    QCoro::Task<> refreshTracks(bool withTasks);
    QCoro::Task<QHash<QString, QColor>> categoryColors();
    // Shows the status at once and runs the task command (one of store/commands/task_commands.h).
    template<typename Command>
    QCoro::Task<> runTaskAction(BoundStore store, QString id, QString status, Command command);
    std::optional<QString> setShownStatus(const QString& id, const QString& status);

    DatabaseWorker& m_store;
    const Clock& m_clock;
    BlockRegenerator m_regenerateBlocks;
    CategoryColorSource m_colors;
    QDateTime m_requestedDay;
    std::unique_ptr<RefreshThrottle> m_trackRefresh;
};

} // namespace orvane
