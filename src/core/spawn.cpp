#include "core/spawn.h"

#include "core/data_generation.h"
#include "core/failure_log.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

TaskFailureHook& processHook()
{
    static TaskFailureHook hook;
    return hook;
}

int runningCount = 0; // spawned tasks live on the GUI thread

} // namespace

void setTaskFailureHook(TaskFailureHook hook)
{
    processHook() = std::move(hook);
}

int runningSpawnedTasks()
{
    return runningCount;
}

namespace detail {

SpawnedTaskCount::SpawnedTaskCount()
{
    ++runningCount;
}

SpawnedTaskCount::~SpawnedTaskCount()
{
    --runningCount;
}

void handleTaskFailure(const std::exception* error, const QString& context, const TaskFailureHook& hook)
{
    // Work of cleared data was refused, and that refusal is logged where it is made: nothing failed.
    if (dynamic_cast<const PastGenerationError*>(error))
        return;
    const std::runtime_error unknown("unknown error");
    const std::exception& failure = error ? *error : unknown;
    logWorkFailure(u"Background task failed"_s, u"system"_s, failure, {{u"context"_s, context}});
    const TaskFailureHook& report = hook ? hook : processHook();
    if (!report)
        return;
    try {
        report(failure, context);
    } catch (...) {
        // A reporter that fails must not turn one lost task into a crash.
    }
}

} // namespace detail

} // namespace orvane
