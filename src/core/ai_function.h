#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>

#include <exception>

namespace orvane {

// The hosted AI function as the AI client reaches it: one request body in, the function's answer data out.
class AiFunction {
public:
    virtual ~AiFunction() = default;

    virtual QCoro::Task<QJsonValue> call(QJsonObject body) = 0; // throws when the call fails
    virtual void reportFailure(const std::exception& error) = 0; // hands a failed exchange to error reporting
};

} // namespace orvane
