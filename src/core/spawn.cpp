#include "core/spawn.h"

#include "core/app_log_service.h"
#include "core/data_generation.h"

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
    AppLogService::add(u"Background task failed"_s, u"system"_s,
                       {{u"context"_s, context},
                        {u"error"_s, QString::fromUtf8(failure.what())}});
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
