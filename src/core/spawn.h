#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

namespace orvane {

// Told about a task that failed with nobody waiting for it: the failure and the context tag of the spawn.
using TaskFailureHook = std::function<void(const std::exception& error, const QString& context)>;

// The hook used by spawn() calls that bring none of their own; start-up points it at the error reporter.
void setTaskFailureHook(TaskFailureHook hook);

// How many spawned tasks have not finished yet. A task still waiting when its objects are torn down never
// finishes: tests wait for this to reach zero before they end.
int runningSpawnedTasks();

namespace detail {
void handleTaskFailure(const std::exception* error, const QString& context, const TaskFailureHook& hook);

// Counts a spawned task for as long as it runs.
struct SpawnedTaskCount {
    SpawnedTaskCount();
    ~SpawnedTaskCount();
    SpawnedTaskCount(const SpawnedTaskCount&) = delete;
    SpawnedTaskCount& operator=(const SpawnedTaskCount&) = delete;
};
} // namespace detail

// Starts a task that nobody awaits. A failure never escapes: it is written to the application log with the
// context tag and handed to the hook (else to the process-wide one). A refusal of work of cleared local data
// (PastGenerationError) is no failure: it ends the task without either.
template<typename T>
void spawn(QCoro::Task<T> task, QString context, TaskFailureHook hook = {})
{
    [](QCoro::Task<T> running, QString tag, TaskFailureHook onFailure) -> QCoro::Task<> {
        const detail::SpawnedTaskCount counted;
        try {
            co_await std::move(running);
        } catch (const std::exception& e) {
            detail::handleTaskFailure(&e, tag, onFailure);
        } catch (...) {
            detail::handleTaskFailure(nullptr, tag, onFailure);
        }
    }(std::move(task), std::move(context), std::move(hook));
}

} // namespace orvane
