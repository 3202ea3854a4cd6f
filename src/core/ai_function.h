#pragma once

#include "core/data_generation.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>

#include <exception>
#include <optional>

namespace orvane {

// The hosted AI function as the AI client reaches it: one request body in, the function's answer data out. A body
// made of local data names the work it was read for (`work`): once that work's generation has ended the call is
// refused (PastGenerationError), also when it ends while the call waits to leave.
class AiFunction {
public:
    virtual ~AiFunction() = default;

    // Throws when the call fails or is refused.
    virtual QCoro::Task<QJsonValue> call(QJsonObject body, std::optional<DataGeneration::Stamp> work) = 0;
    virtual void reportFailure(const std::exception& error) = 0; // hands a failed exchange to error reporting
};

} // namespace orvane
