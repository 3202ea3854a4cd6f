#pragma once

#include "cloud/error_reporting/reported_error.h"

#include <QCoroTask>
#include <QString>

namespace orvane {

// Where caught failures are reported, each with the context tag of the place that caught it.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    // Never fails its caller.
    virtual QCoro::Task<> captureException(ReportedError error, QString context) = 0;
};

} // namespace orvane
