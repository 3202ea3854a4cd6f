#include "cloud/ai/ai_proxy_function.h"

#include "cloud/backend/backend_error.h"
#include "cloud/backend/functions_client.h"
#include "cloud/error_reporting/error_reporter.h"
#include "core/spawn.h"

using namespace Qt::StringLiterals;

namespace orvane {

AiProxyFunction::AiProxyFunction(FunctionsClient& functions, ErrorReporter* reporter)
    : m_functions(functions), m_reporter(reporter)
{
}

QCoro::Task<QJsonValue> AiProxyFunction::call(QJsonObject body, std::optional<DataGeneration::Stamp> work)
{
    const FunctionResponse response = co_await m_functions.invoke(u"ai-proxy"_s, body, kTimeout, std::move(work));
    co_return response.data;
}

void AiProxyFunction::reportFailure(const std::exception& error)
{
    if (dynamic_cast<const AccountHeldError*>(&error))
        return; // held back by the client, not a failure of the function
    if (m_reporter)
        spawn(m_reporter->captureException(ReportedError::from(error), u"DeepSeek.edgeFunction"_s),
              u"error_report"_s, [](const std::exception&, const QString&) {});
}

} // namespace orvane
