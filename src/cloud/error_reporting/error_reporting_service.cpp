#include "cloud/error_reporting/error_reporting_service.h"

#include "cloud/error_reporting/error_report_client.h"

namespace orvane {

ErrorReportingService::ErrorReportingService(ErrorReportClient& client) : m_client(client) {}

QCoro::Task<> ErrorReportingService::init()
{
    m_enabled = true;
    co_return;
}

QCoro::Task<> ErrorReportingService::captureException(ReportedError error, QString context)
{
    if (!m_enabled || error.isRefusal)
        co_return;
    try {
        co_await m_client.capture(std::move(error), std::move(context));
    } catch (...) {
        // A report that cannot be sent is dropped: reporting must never become a failure of its own.
    }
}

} // namespace orvane
