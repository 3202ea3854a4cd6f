#include "cloud/error_reporting/reported_error.h"

#include "core/data_generation.h"
#include "core/type_name.h"

namespace orvane {

ReportedError ReportedError::from(const std::exception& error, QString stack)
{
    return ReportedError{typeName(typeid(error)), QString::fromUtf8(error.what()), std::move(stack),
                         dynamic_cast<const PastGenerationError*>(&error) != nullptr};
}

} // namespace orvane
