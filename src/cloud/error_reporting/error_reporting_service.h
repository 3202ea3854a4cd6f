#pragma once

#include "cloud/error_reporting/error_reporter.h"

namespace orvane {

class ErrorReportClient;

// The process's error reporter. It drops every report until init() (start-up calls it once the
// error-reporting client is ready), and never lets a failure of the report reach its caller.
class ErrorReportingService final : public ErrorReporter {
public:
    explicit ErrorReportingService(ErrorReportClient& client);

    QCoro::Task<> init();
    bool isEnabled() const { return m_enabled; }

    QCoro::Task<> captureException(ReportedError error, QString context) override;

private:
    ErrorReportClient& m_client;
    bool m_enabled = false;
};

} // namespace orvane
