#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "store/task_session_dao.h"
#include "support/store_test.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

class TaskStore : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
    }

    QString addTask(const QString& title, std::optional<QString> parent = {}, bool locked = false,
                    const QString& type = u"todo"_s)
    {
        Tasks t;
        t.title = title;
        t.parentId = std::move(parent);
        t.isLocked = locked;
        t.taskType = type;
        t.createdAt = clock().now();
        return store().tasks().insertTask(t);
    }

    Tasks task(const QString& id) { return *store().tasks().getTaskById(id); }
    qint64 sessions(const QString& id, const QString& where = u"1"_s)
    {
        return count("task_sessions", "task_id = ? AND " + where, {id});
    }

    // The tables written since the last call.
    QSet<QString> written() { return store().takeChangedTables(); }
};

TEST_F(TaskStore, StartPauseResumeStopBookWholeSeconds)
{
    const QString id = addTask("Write report");
    const QDateTime started = clock().now();
    ASSERT_EQ(store().tasks().startTask(id), 1);
    EXPECT_EQ(task(id).status, "running");
    EXPECT_EQ(task(id).startTime, started);
    EXPECT_EQ(task(id).lastResumeTime, started);
    EXPECT_EQ(sessions(id, "end_time IS NULL"), 1);

    clock().advance(90'900);
    store().tasks().pauseTask(id);
    EXPECT_EQ(task(id).status, "paused");
    EXPECT_EQ(task(id).actualDurationSeconds, 90);
    EXPECT_FALSE(task(id).lastResumeTime);
    EXPECT_EQ(value("SELECT duration_seconds FROM task_sessions WHERE task_id = ?", {id}).toLongLong(), 90);

    clock().advance(10'000);
    store().tasks().resumeTask(id);
    clock().advance(30'000);
    store().tasks().stopTask(id);
    const Tasks stopped = task(id);
    EXPECT_EQ(stopped.status, "pending");
    EXPECT_EQ(stopped.actualDurationSeconds, 120);
    EXPECT_EQ(stopped.endTime, clock().now());
    EXPECT_EQ(stopped.startTime, started);
    EXPECT_EQ(sessions(id, "end_time IS NOT NULL"), 2);
    EXPECT_EQ(sessions(id, "end_time IS NULL"), 0);
}

TEST_F(TaskStore, StartingARunningTaskBooksTheTimeSoFar)
{
    const QString id = addTask("Focus");
    store().tasks().startTask(id);
    clock().advance(40'000);
    store().tasks().startTask(id);
    EXPECT_EQ(sessions(id), 1);
    EXPECT_EQ(task(id).actualDurationSeconds, 40);
    EXPECT_EQ(task(id).lastResumeTime, clock().now());
    clock().advance(20'000);
    store().tasks().pauseTask(id);
    EXPECT_EQ(task(id).actualDurationSeconds, 60);
}

TEST_F(TaskStore, PausingOrStoppingAStillTaskOnlyChangesItsStatus)
{
    const QString id = addTask("Idle task");
    store().tasks().startTask(id);
    clock().advance(60'000);
    store().tasks().pauseTask(id);
    clock().advance(3600'000);
    store().tasks().pauseTask(id);
    store().tasks().stopTask(id);
    EXPECT_EQ(task(id).status, "pending");
    EXPECT_EQ(task(id).actualDurationSeconds, 60);
}

TEST_F(TaskStore, MissingTasksOpenNoSessions)
{
    const QString gone = addTask("Gone");
    store().tasks().deleteTask(gone);
    written();
    for (const QString& id : {gone, u"no-such-id"_s}) {
        EXPECT_EQ(store().tasks().startTask(id), 0);
        EXPECT_EQ(store().tasks().resumeTask(id), 0);
        EXPECT_EQ(store().tasks().pauseTask(id), 0);
        EXPECT_EQ(store().tasks().updateTaskStatus(id, "completed"), 0);
        EXPECT_EQ(sessions(id), 0);
    }
    EXPECT_FALSE(written().contains(u"task_sessions"_s));
}

TEST_F(TaskStore, CompletionBooksOnlyARunningStretch)
{
    const QString running = addTask("Running");
    const QString paused = addTask("Paused");
    store().tasks().startTask(running);
    store().tasks().startTask(paused);
    clock().advance(30'000);
    store().tasks().pauseTask(paused);
    clock().advance(15'000);

    store().tasks().updateTaskStatus(running, "completed");
    store().tasks().updateTaskStatus(paused, "completed");
    EXPECT_EQ(task(running).actualDurationSeconds, 45);
    EXPECT_EQ(task(paused).actualDurationSeconds, 30);
    EXPECT_EQ(task(paused).completedAt, clock().now());
    EXPECT_EQ(sessions(running, "end_time IS NULL"), 0);

    store().tasks().updateTaskStatus(paused, "pending");
    EXPECT_FALSE(task(paused).completedAt);
    EXPECT_FALSE(task(paused).endTime);
    EXPECT_EQ(task(paused).actualDurationSeconds, 30);
}

TEST_F(TaskStore, WritesRecordTheTablesTheyTouched)
{
    written();
    const QString id = addTask("Recorded");
    EXPECT_EQ(written(), QSet<QString>{u"tasks"_s});
    store().tasks().startTask(id);
    EXPECT_EQ(written(), (QSet<QString>{u"tasks"_s, u"task_sessions"_s}));
    store().tasks().pauseTask(id);
    EXPECT_TRUE(written().contains(u"task_sessions"_s));
    store().tasks().updateTaskStatus(id, "pending");
    EXPECT_EQ(written(), QSet<QString>{u"tasks"_s});
}

TEST_F(TaskStore, LocksForbidDeletingAndCompleting)
{
    const QString category = addTask("Work", {}, false, "category");
    const QString child = addTask("Contract", category, true);
    const QString free = addTask("Notes", category);

    EXPECT_THROW(
        {
            try {
                store().tasks().deleteTask(child);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Cannot delete locked task. Please unlock it first.");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(store().tasks().updateTaskStatus(child, "completed"), std::runtime_error);
    // The category would take its locked task with it.
    EXPECT_THROW(store().tasks().deleteTask(category), std::runtime_error);
    EXPECT_TRUE(store().tasks().getTaskById(category));
    EXPECT_TRUE(store().tasks().getTaskById(free));

    Tasks unlocked = task(child);
    unlocked.isLocked = false;
    store().tasks().updateTask(unlocked);
    store().tasks().startTask(free);
    EXPECT_EQ(store().tasks().deleteTask(category), 1);
    EXPECT_FALSE(store().tasks().getTaskById(free));
    EXPECT_FALSE(store().tasks().getTaskById(child));
    EXPECT_EQ(sessions(free), 1); // work sessions stay
}

TEST_F(TaskStore, DefaultAndNamedCategories)
{
    addTask("Work", {}, false, "category");
    addTask("Study", {}, false, "category");
    written();
    store().tasks().createDefaultCategories();
    QStringList titles;
    for (const Tasks& c : store().tasks().getDailyRootTasks())
        titles << c.title;
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Life", "Others", "Study", "Work"}));
    EXPECT_TRUE(written().contains(u"tasks"_s));
    store().tasks().createDefaultCategories();
    EXPECT_TRUE(written().isEmpty()); // nothing was missing the second time

    const QString reading = store().tasks().createDailyWithGeneral("Reading");
    EXPECT_EQ(store().tasks().createDailyWithGeneral("Reading"), reading);
    const auto children = store().tasks().getTasksByType("todo", reading);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0].title, "General Reading");
    EXPECT_EQ(children[0].description, u"Default task for uncategorized items in Reading");
    EXPECT_TRUE(children[0].isGeneral());
}

TEST_F(TaskStore, SummariesCarryRangeTimeAndLastSessionEnd)
{
    const QString category = addTask("Work", {}, false, "category");
    const QString worked = addTask("Worked", category);
    const QString open = addTask("Open", category);
    const QString untouched = addTask("Untouched", category);
    const qint64 rangeStart = clock().nowMs();
    store().tasks().startTask(worked);
    clock().advance(120'000);
    store().tasks().stopTask(worked);
    store().tasks().startTask(open);
    clock().advance(1000);

    const auto rows = store().tasks().getTaskSummaries({true, std::nullopt, rangeStart, clock().nowMs(), "all"});
    ASSERT_EQ(rows.size(), 3); // the category is left out
    EXPECT_EQ(rows[0].task.id, worked);
    EXPECT_EQ(rows[0].task.title, u"Worked"_s);
    EXPECT_EQ(rows[0].task.parentId, category);
    EXPECT_EQ(rows[0].rangeDuration, 120);
    EXPECT_EQ(rows[0].lastSessionEnd, clock().nowMs() - 1000);
    const auto running = std::ranges::find(rows, std::optional<QString>(open), [](const auto& r) { return r.task.id; });
    ASSERT_NE(running, rows.end());
    EXPECT_EQ(running->task.status, u"running"_s);
    EXPECT_TRUE(running->task.lastResumeTime.has_value());
    for (const auto& row : rows.mid(1)) {
        EXPECT_EQ(row.rangeDuration, 0);
        EXPECT_FALSE(row.lastSessionEnd.has_value());
    }
    EXPECT_EQ(store().tasks().getTaskSummaries({true, category, rangeStart, clock().nowMs(), "running"}).size(), 1);
    EXPECT_EQ(store().tasks().getTaskSummaries({false, std::nullopt, rangeStart, clock().nowMs(), "all"}).size(), 4);
    EXPECT_TRUE(store().tasks().getTasksByIds({}).isEmpty());
    EXPECT_EQ(store().tasks().getTasksByIds({worked, untouched, "nope"}).size(), 2);
}

// Sessions are seeded directly: their rows are what the timing reads look at.
class SessionTiming : public TaskStore {
protected:
    void addSession(const QString& taskId, const QDateTime& start, std::optional<QDateTime> end)
    {
        const qint64 s = start.toMSecsSinceEpoch();
        sql::execute(db(),
                     "INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, created_at) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     {sql::newUuid(), taskId, s, end ? QVariant(end->toMSecsSinceEpoch()) : QVariant(),
                      end ? QVariant((end->toMSecsSinceEpoch() - s) / 1000) : QVariant(), s});
    }
    TaskSessionDao& dao() { return daos().taskSessions; }
};

TEST_F(SessionTiming, DaysIncludeSessionsThatCrossMidnight)
{
    addSession("late", localTime(2026, 3, 9, 23, 30), localTime(2026, 3, 10, 0, 30));
    addSession("edge", localTime(2026, 3, 8, 23, 0), localTime(2026, 3, 9, 0, 0));
    addSession("open", localTime(2026, 3, 7, 10, 0), std::nullopt);

    const auto idsOn = [this](int day) {
        QStringList ids;
        for (const TaskSession& s : store().tasks().getTaskSessionsForDate(QDate(2026, 3, day)))
            ids << s.taskId;
        return ids;
    };
    EXPECT_EQ(idsOn(7), QStringList{"open"});
    EXPECT_EQ(idsOn(8), (QStringList{"open", "edge"}));
    EXPECT_EQ(idsOn(9), (QStringList{"open", "late"})); // ending exactly at midnight spent nothing on the 9th
    EXPECT_EQ(idsOn(10), (QStringList{"open", "late"}));
    EXPECT_EQ(store().tasks().getTaskSessionsForDate(QDate(2026, 3, 10)).last().startTime, localTime(2026, 3, 9, 23, 30));
}

TEST_F(SessionTiming, ClippedTotalsCountOpenSessionsUpToNow)
{
    const QString category = addTask("Work", {}, false, "category");
    const QString child = addTask("Child", category);
    const QString orphan = addTask("Orphan");
    addSession(child, localTime(2026, 3, 10, 9, 30), localTime(2026, 3, 10, 10, 15));
    addSession(child, localTime(2026, 3, 10, 10, 50), std::nullopt);
    addSession(orphan, localTime(2026, 3, 10, 10, 0), localTime(2026, 3, 10, 10, 10));
    clock().setNow(localTime(2026, 3, 10, 10, 55).toMSecsSinceEpoch());

    const qint64 from = localTime(2026, 3, 10, 10).toMSecsSinceEpoch();
    const qint64 to = localTime(2026, 3, 10, 11).toMSecsSinceEpoch();
    EXPECT_EQ(dao().getTotalDuration(category, from, to), 900 + 300);
    EXPECT_EQ(dao().getTotalDuration(std::nullopt, from, to), 900 + 300 + 600);
    // A range that has not begun yet gives nothing rather than a negative figure.
    EXPECT_EQ(dao().getTotalDuration(category, localTime(2026, 3, 10, 12).toMSecsSinceEpoch(),
                                     localTime(2026, 3, 10, 13).toMSecsSinceEpoch()),
              0);

    const auto hierarchy = dao().getTaskHierarchy(from, to);
    ASSERT_EQ(hierarchy.size(), 1); // the orphan has no parent row
    EXPECT_EQ(hierarchy[0]["taskName"].toString(), "Child");
    EXPECT_EQ(hierarchy[0]["total"].toLongLong(), 1200);

    const auto periods = dao().getTaskTimePeriods(localTime(2026, 3, 10, 9).toMSecsSinceEpoch(), to, child);
    ASSERT_EQ(periods.size(), 1); // the running session has no end yet
    EXPECT_EQ(periods[0].durationSeconds, 2700);
    EXPECT_EQ(dao().getCategoryTimePeriods(category, from, to).size(), 0); // selected by start
    EXPECT_EQ(dao().getActiveTaskIds(localTime(2026, 3, 10).toMSecsSinceEpoch(), to).size(), 2);
}

TEST_F(SessionTiming, ClosingCutsFractionsAndDoesNothingWithoutAnOpenSession)
{
    const QString id = addTask("Short");
    dao().insertSession(id, clock().now());
    clock().advance(59'900);
    dao().closeOpenSession(id, clock().now());
    EXPECT_EQ(value("SELECT duration_seconds FROM task_sessions WHERE task_id = ?", {id}).toLongLong(), 59);
    written();
    dao().closeOpenSession(id, clock().now());
    EXPECT_TRUE(written().isEmpty());
}

} // namespace
} // namespace orvane
