#pragma once

#include "core/ai_function.h"

#include <chrono>

namespace orvane {

class ErrorReporter;
class FunctionsClient;

// The backend function "ai-proxy", called with the user's session; the function chooses the model and holds
// the AI credentials.
class AiProxyFunction final : public AiFunction {
public:
    explicit AiProxyFunction(FunctionsClient& functions, ErrorReporter* reporter = nullptr);

    static constexpr std::chrono::milliseconds kTimeout{60'000};

    QCoro::Task<QJsonValue> call(QJsonObject body, std::optional<DataGeneration::Stamp> work) override;
    void reportFailure(const std::exception& error) override;

private:
    FunctionsClient& m_functions;
    ErrorReporter* m_reporter;
};

} // namespace orvane
