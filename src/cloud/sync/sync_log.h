#pragma once

#include "core/app_log_service.h"

namespace orvane {

// One entry in the sync log, written by the sync services.
inline void logSync(const QString& message, std::optional<qint64> count = {}, const std::optional<QString>& error = {},
                    const std::optional<QString>& table = {})
{
    AppLogService::logSync(message, count, error, table);
}

} // namespace orvane
