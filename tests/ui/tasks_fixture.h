#pragma once

#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "store/sql.h"
#include "support/qt_printers.h"
#include "support/store_test.h"
#include "ui/pages/tasks/task_page_state.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace orvane::test {

// A store with categories and tasks made to measure, and the task page's state over it. The clock stands on
// Tuesday 10 March 2026, 09:00 local time.
class TasksFixture : public StoreTest {
public:
    using StoreTest::clock;
    using StoreTest::db;
    using StoreTest::deliverChanges;
    using StoreTest::store;

    void SetUp() override { StoreTest::SetUp(); }
    void TearDown() override
    {
        m_state.reset();
        StoreTest::TearDown();
    }

    struct TaskSeed {
        QString title;
        std::optional<QString> parent;
        QString status = QStringLiteral("pending");
        int createdMinutesAgo = 0;
        bool locked = false;
        bool archived = false;
        std::optional<QString> description = std::nullopt;
    };

    QString addCategory(const QString& title, int createdMinutesAgo = 0)
    {
        return addTask({.title = title, .parent = std::nullopt, .status = QStringLiteral("pending"),
                        .createdMinutesAgo = createdMinutesAgo},
                       QStringLiteral("category"));
    }

    QString addTask(const TaskSeed& seed, const QString& type = QStringLiteral("todo"))
    {
        Tasks t;
        t.title = seed.title;
        t.parentId = seed.parent;
        t.taskType = type;
        t.status = seed.status;
        t.isLocked = seed.locked;
        t.isArchived = seed.archived;
        t.description = seed.description;
        t.createdAt = clock().now().addSecs(-60LL * seed.createdMinutesAgo);
        if (seed.status == QLatin1String("running"))
            t.lastResumeTime = clock().now();
        return store().tasks().insertTask(t);
    }

    // A finished session of the task.
    void addSession(const QString& taskId, const QDateTime& start, qint64 seconds)
    {
        sql::execute(db(),
                     QStringLiteral("INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, "
                                    "created_at) VALUES (?, ?, ?, ?, ?, ?)"),
                     {sql::newUuid(), taskId, start.toMSecsSinceEpoch(), start.addSecs(seconds).toMSecsSinceEpoch(),
                      seconds, start.toMSecsSinceEpoch()});
    }

    Tasks task(const QString& id) { return *store().tasks().getTaskById(id); }
    // The store as a dialog bound to the data of now writes through it.
    BoundStore anyStore() { return BoundStore(worker(), QStringLiteral("test")); }

    TaskPageState& state()
    {
        if (!m_state) {
            m_state = std::make_unique<TaskPageState>(worker(), clock(), bus());
            settleStoreJobs();
        }
        return *m_state;
    }

    // The titles of the listed tasks, in the list's order, once the loads under way have ended.
    QStringList listedTitles()
    {
        settleStoreJobs();
        QStringList titles;
        const auto& value = state().taskList().state().value();
        if (value) {
            for (const SharedSummary& summary : *value)
                titles.append(summary->task.title);
        }
        return titles;
    }

    const TaskSummary* listed(const QString& title)
    {
        settleStoreJobs();
        const auto& value = state().taskList().state().value();
        if (!value)
            return nullptr;
        for (const SharedSummary& summary : *value) {
            if (summary->task.title == title)
                return summary.get();
        }
        return nullptr;
    }

    using StoreTest::bus;

private:
    std::unique_ptr<TaskPageState> m_state;
};

} // namespace orvane::test
