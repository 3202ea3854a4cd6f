#include "core/failure_log.h"

#include "core/data_generation.h"

using namespace Qt::StringLiterals;

namespace orvane {

void logWorkFailure(const QString& message, const QString& category, const std::exception& error, LogData data)
{
    if (dynamic_cast<const PastGenerationError*>(&error))
        return;
    data.append({u"error"_s, QString::fromUtf8(error.what())});
    AppLogService::add(message, category, data);
}

} // namespace orvane
