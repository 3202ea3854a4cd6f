#include "platform/failure_log.h"

#include "core/app_log_service.h"

using namespace Qt::StringLiterals;

namespace orvane {

FailureLog::FailureLog(QString message)
    : m_message(std::move(message))
{
}

void FailureLog::failed(const QString& error)
{
    if (m_failing)
        return;
    m_failing = true;
    AppLogService::add(m_message, u"system"_s, {{u"error"_s, error}});
}

void FailureLog::succeeded()
{
    m_failing = false;
}

} // namespace orvane
