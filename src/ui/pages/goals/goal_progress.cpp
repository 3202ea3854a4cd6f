#include "ui/pages/goals/goal_progress.h"

#include "core/change_bus.h"
#include "core/clock.h"
#include "store/commands/goal_commands.h"
#include "store/database_worker.h"
#include "ui/pages/home/refresh_throttle.h"

#include <QPointer>

namespace orvane {

GoalProgress::GoalProgress(DatabaseWorker& store, const Clock& clock, GoalEvaluateAll evaluate, QObject* parent)
    : AsyncProvider(parent), m_store(store), m_clock(clock), m_evaluate(std::move(evaluate)),
      m_busRefresh(std::make_unique<RefreshThrottle>(clock, kRefreshIntervalMs, [this] {
          if (m_changesLoaded != m_changesPublished) // else a load since the request covered it
              invalidate();
      }))
{
}

GoalProgress::~GoalProgress() = default;

void GoalProgress::followTables(ChangeBus& bus, QSet<QString> tables, QSet<QString> throttled)
{
    connect(&bus, &ChangeBus::tableChanged, this, [this, all = tables + throttled](const QString& table) {
        if (all.contains(table))
            ++m_changesPublished;
    });
    connect(&bus, &ChangeBus::tablesChanged, this,
            [this, tables = std::move(tables), throttled = std::move(throttled)](const QSet<QString>& changed) {
                if (m_changesLoaded == m_changesPublished)
                    return; // the last load began after every change of the batch was written
                if (changed.intersects(tables))
                    invalidate();
                else if (changed.intersects(throttled))
                    m_busRefresh->request();
            });
}

QCoro::Task<GoalEvaluations> GoalProgress::build()
{
    // The job below runs after every write published so far.
    m_changesLoaded = m_changesPublished;
    const GoalEvaluateAll evaluate = m_evaluate; // this provider may go while the job runs
    co_return co_await evaluate(m_store, m_clock.now());
}

QCoro::Task<> GoalProgress::logManualProgress(QString goalId, qint64 minutes)
{
    commands::LogManualProgress log{goalId, minutes, m_clock.now()};
    QPointer<GoalProgress> self(this);
    co_await m_store.run(std::move(log)); // its change is on the bus by now, and this load covers it
    if (self)
        invalidate();
}

} // namespace orvane
