#pragma once

#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "support/store_test.h"
#include "ui/pages/home/home_data_state.h"
#include "ui/pages/home/home_goals.h"

#include <QCoreApplication>

#include <memory>

namespace orvane::test {

// A store with a fake clock at 2026-03-10 09:00 local, the sync bus and helpers for a day's rows.
class HomeTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        worker().setCurrentDeviceId(kDeviceId);
        bus = std::make_unique<ChangeBus>(clock());
    }

    void TearDown() override
    {
        bus.reset();
        StoreTest::TearDown();
    }

    // A todo (or category) created at the given time; its id.
    QString addTask(const QString& title, const QDateTime& createdAt, const QString& status = u"pending"_s,
                    const std::optional<QString>& parentId = {}, const QString& type = u"todo"_s)
    {
        Tasks task;
        task.title = title;
        task.taskType = type;
        task.status = status;
        task.parentId = parentId;
        task.createdAt = createdAt;
        return store().tasks().insertTask(task);
    }

    void addSession(const QString& id, const QString& taskId, const QDateTime& start,
                    const std::optional<QDateTime>& end)
    {
        execute(u"INSERT INTO task_sessions (id, task_id, start_time, end_time, created_at) VALUES (?, ?, ?, ?, ?)"_s,
                {id, taskId, start.toMSecsSinceEpoch(),
                 end ? QVariant(end->toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong)),
                 start.toMSecsSinceEpoch()});
    }

    void addBlock(const QString& id, const QDate& day, const QDateTime& start, const QDateTime& end,
                  qint64 localUpdatedAt, const QString& blockType = u"activity"_s)
    {
        execute(u"INSERT INTO activity_blocks (id, date, start_time, end_time, duration_seconds, label, block_type, "
                 "created_at, updated_at, local_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"_s,
                {id, day.toString(Qt::ISODate), start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch(),
                 start.secsTo(end), u"Deep work"_s, blockType, localUpdatedAt});
    }

    // Publishes a batch of table names on the bus (it gathers names for 100 ms) and lets the reloads it started end.
    void publish(const QStringList& tables)
    {
        for (const QString& table : tables)
            bus->notifyTable(table);
        clock().advance(ChangeBus::kBatchDelayMs);
        settleStoreJobs();
    }

    // On the fixture's own bus unless told otherwise (the worker's bus hears the store's writes).
    std::unique_ptr<HomeDataState> makeState(BlockRegenerator regenerate = {}, ChangeBus* on = nullptr)
    {
        auto state = std::make_unique<HomeDataState>(worker(), clock(), on ? *on : *bus, std::move(regenerate));
        state->invalidate();
        settleStoreJobs();
        return state;
    }

    // Lets the loads and task actions under way finish (their jobs run on the database worker), runs what was
    // queued (an overlay's answer reaches its awaiter that way), then the deletions it left.
    void settle()
    {
        settleStoreJobs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleStoreJobs();
    }

    std::unique_ptr<ChangeBus> bus;
};

// Goals set by the test, standing in for the goals page's providers.
class FakeGoals final : public HomeGoals {
public:
    void setGoals(QList<Goal> goals)
    {
        m_goals.toData(std::move(goals));
        emit changed();
    }
    void fail()
    {
        m_goals.toError(QStringLiteral("disk"));
        emit changed();
    }
    void setProgress(std::optional<QHash<QString, GoalStanding>> progress)
    {
        m_progress = std::move(progress);
        emit changed();
    }
    const AsyncState<QList<Goal>>& goals() const override { return m_goals; }
    std::optional<QHash<QString, GoalStanding>> progress() const override { return m_progress; }
    void openGoalsPage() override { ++pagesOpened; }
    void openGoalDetail(const Goal& goal, const std::optional<GoalStanding>& progress) override
    {
        detailsOpened.append({goal.title, progress});
    }

    int pagesOpened = 0;
    QList<std::pair<QString, std::optional<GoalStanding>>> detailsOpened;

private:
    AsyncState<QList<Goal>> m_goals;
    std::optional<QHash<QString, GoalStanding>> m_progress;
};

inline const TimelineTrack* findTrack(const HomeData& data, const QString& id)
{
    for (const TimelineTrack& track : data.tracks) {
        if (track.id == id)
            return &track;
    }
    return nullptr;
}

inline QStringList trackIds(const HomeData& data)
{
    QStringList ids;
    for (const TimelineTrack& track : data.tracks)
        ids.append(track.id);
    return ids;
}

} // namespace orvane::test
